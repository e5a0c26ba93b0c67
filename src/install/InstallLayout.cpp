/*
 * Works out the current user's home and data folders. The home comes from HOME, or the password
 * database when HOME is empty, and both folders have trailing slashes trimmed.
 */
#include "install/InstallLayout.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace vantro {

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

InstallLayout InstallLayout::ForCurrentUser(const std::string& launcher)
{
    InstallLayout layout;
    layout.launcher = launcher;
    layout.home = Environment("HOME");
    if (layout.home.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()))
            layout.home = entry->pw_dir ? entry->pw_dir : "";
    }
    // Trims "/home/u//" to "/home/u" but keeps a lone "/", so the getters that append "/..." give
    // single slashes.
    while (layout.home.size() > 1 && layout.home.back() == '/')
        layout.home.pop_back();
    // A relative XDG_DATA_HOME is invalid and ignored, as every desktop
    // program ignores it.
    layout.dataHome = Environment("XDG_DATA_HOME");
    if (layout.dataHome.empty() || layout.dataHome.front() != '/')
        layout.dataHome = layout.home.empty() ? "" : layout.home + "/.local/share";
    while (layout.dataHome.size() > 1 && layout.dataHome.back() == '/')
        layout.dataHome.pop_back();
    return layout;
}

} // namespace vantro
