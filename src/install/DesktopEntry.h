#pragma once

#include <string>

namespace vantro {

// The desktop entry that screen savers reading them (mate-screensaver,
// xfce4-screensaver) list and start a saver by: a screensaver-category
// application that runs launcher with the saver's path. Those screen savers
// start only programs of their own folders, so the launcher installed there
// starts the saver, in the window they give in XSCREENSAVER_WINDOW. name and
// the paths must pass SaverNameProblem and InstallPathProblem.
std::string DesktopEntryText(const std::string& name, const std::string& launcher, const std::string& saver);

// The Name of a desktop entry DesktopEntryText wrote; empty when it has none.
std::string DesktopEntryName(const std::string& text);

// One argument of a desktop entry's Exec key, quoted where it holds a
// character the key reserves.
std::string ExecArgument(const std::string& argument);

} // namespace vantro
