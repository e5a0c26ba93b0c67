# Installing and packaging: the engine and tool in bin/, the password modules
# in the module folder below the prefix, the PAM service where the system reads
# it, and the description xscreensaver shows for the engine where xscreensaver
# reads it: Debian's xscreensaver looks in /usr/share/xscreensaver/config only,
# whatever the prefix.
set(VANTRO_XSCREENSAVER_CONFIG_DIR "/usr/share/xscreensaver/config" CACHE PATH
    "Folder xscreensaver reads the descriptions of its hacks from")
install(FILES "${PROJECT_SOURCE_DIR}/share/xscreensaver/vantroscreen.xml"
  DESTINATION "${VANTRO_XSCREENSAVER_CONFIG_DIR}")

# Every program and module the install takes, so that a package build makes
# all of them and nothing else (no tests, no benchmarks).
get_property(installed GLOBAL PROPERTY VANTRO_INSTALLED_TARGETS)
add_custom_target(installed_targets)
add_dependencies(installed_targets ${installed})

# A Debian package: `cpack -G DEB` in a build configured for the prefix /usr
# (scripts/package). Its dependencies are what the engine loads at run time:
# the libraries it links (found by dpkg-shlibdeps) and the ones it opens by
# name or through plug-ins (the builder's icons are SVG, drawn by Qt's SVG
# plug-in).
set(CPACK_PACKAGE_NAME "vantroscreen")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Vantroscreen developers <vantroscreen@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Picture screen-saver engine with 150 transition styles")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libmpg123-0, qt6-image-formats-plugins, libpam-runtime, libpam-modules, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libqt6svg6")
# The settings dialog on a Wayland session takes Qt's Wayland platform.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-comic-neue, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, swayidle")
# The PAM service file is the administrator's to change: dpkg keeps their
# changes when the package is upgraded.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/conffiles")
include(CPack)
