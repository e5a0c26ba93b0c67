#include "package/ScreenSaverPassword.h"

namespace vantro {

// No password scheme is wired in yet, so nothing can refuse an exit: every
// request ends the run. The saver window already calls through here, so the
// real check drops in without touching it.
bool VerifyScreenSaverPassword(WindowHandle, bool)
{
    return true;
}

} // namespace vantro
