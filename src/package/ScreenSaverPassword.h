#pragma once

#include "platform/Platform.h"

namespace vantro {

// Asks the screen-saver password before a full-screen run may end. True when
// the run may end (no password in force, or the right one was given). With
// toggleCursor the cursor is shown around the password dialog.
bool VerifyScreenSaverPassword(WindowHandle window, bool toggleCursor);

} // namespace vantro
