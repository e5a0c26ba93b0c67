#pragma once

#include <string>

namespace vantro {

// The line of sway's configuration that starts the saver at savers path
// after 10 idle minutes (swayidle runs it through sh): a Wayland session has
// no xscreensaver to start it.
std::string SwayIdleLine(const std::string& saverPath);

} // namespace vantro
