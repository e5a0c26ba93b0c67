#pragma once

#include "platform/Platform.h"

#include <string_view>

namespace vantro {

// The window a screen-saver program hands its saver to draw in, as it writes
// it into XSCREENSAVER_WINDOW: hexadecimal with "0x" ("0x600008") or decimal.
// 0 for anything else, or a number no X11 window has.
WindowHandle ParseHostWindow(std::string_view text);

// The host window of this process's environment; 0 without one.
WindowHandle XScreenSaverHostWindow();

// The lock keeper's window when this run is the show of a locked run; 0
// otherwise.
WindowHandle LockWindowOfShow();

} // namespace vantro
