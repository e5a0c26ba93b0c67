#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace vantro {

// Qt's own connection to the X server, for the few requests Qt has no call
// for (grabs that must never lapse, stacking against other programs'
// windows, copies from one window to another inside the server). Null when
// the application does not run on X11.
xcb_connection_t* QtXcbConnection();

// The root window of the display Qt is connected to; 0 without one.
std::uint32_t QtXcbRootWindow();

} // namespace vantro
