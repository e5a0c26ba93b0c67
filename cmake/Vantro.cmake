# Helpers shared by every folder: one library per source folder, one test
# program per test folder. Sources are picked up by glob so that adding a file
# needs no edit here.

# vantro_library(NAME DIR [QT] [DEPS target...])
function(vantro_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT sources)
    # Headers only (so far).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(NOT ARG_QT)
    # Keep the core honest: a Qt include here is a build error, not a surprise.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
endfunction()

# vantro_test(NAME [QT] [SERIAL] [DEPS target...])
# QT tests get a main() that creates a QApplication on the offscreen platform.
# SERIAL tests run alone (they own a whole display or a per-user lock).
function(vantro_test name)
  cmake_parse_arguments(ARG "QT;SERIAL" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE test_support_qt)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  endif()
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES RUN_SERIAL ${serial}
    DISCOVERY_TIMEOUT 60)
endfunction()

# vantro_install_targets(TARGETS target... [RUNTIME args...] [LIBRARY args...])
# Installs built targets as install(TARGETS) does and records them, so that
# the package build (which skips the install's dependency on `all`, tests and
# benchmarks included) builds exactly what the install takes: the target
# `installed_targets`.
function(vantro_install_targets)
  cmake_parse_arguments(ARG "" "" "TARGETS;RUNTIME;LIBRARY" ${ARGN})
  set(kinds)
  foreach(kind RUNTIME LIBRARY)
    if(ARG_${kind})
      list(APPEND kinds ${kind} ${ARG_${kind}})
    endif()
  endforeach()
  install(TARGETS ${ARG_TARGETS} ${kinds})
  set_property(GLOBAL APPEND PROPERTY VANTRO_INSTALLED_TARGETS ${ARG_TARGETS})
endfunction()
