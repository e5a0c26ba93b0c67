#pragma once

#include <string>

namespace vantro {

// The engine draws through X11: hosts hand it X11 window ids, and the covers
// and the foreground rules are X11's. In a Wayland session it goes through
// XWayland. A platform the user named that needs no display (offscreen) is
// left as it is. Returns why nothing can be shown, as one line for the user,
// or empty when the display can be reached.
std::string PrepareX11Display();

} // namespace vantro
