#pragma once

#include "platform/ModuleLoader.h"
#include "platform/Platform.h"
#include "platform/Registry.h"

#include <cstdint>

namespace vantro {

// The screen-saver password, handed to the password modules in the engine's
// module folder (the system folder); the engine keeps no password of its own.
class ScreenSaverPassword
{
public:
    // parentWindow: the window the command line named (0 for none).
    ScreenSaverPassword(const Registry& registry, Platform& platform, const ModuleLoader& modules,
                        WindowHandle parentWindow);

    // Whether the user asked for the password ("Control Panel\desktop",
    // value "ScreenSaveUsePassword" not 0).
    bool InForce() const;

    // Asks the password before a full-screen run may end. True when the run
    // may end: no password in force, the right one given, or no check to be
    // had. False whenever a parent window is set. With toggleCursor the cursor is
    // shown while the check runs.
    bool VerifyScreenSaverPassword(WindowHandle window, bool toggleCursor);

    // Shows the dialog that changes the password, owned by the parent window. The
    // module's answer, or -1 when it was not called.
    std::int32_t ChangeScreenSaverPassword();

private:
    bool AskModule(WindowHandle window);

    const Registry& registry_;
    Platform& platform_;
    const ModuleLoader& modules_;
    const WindowHandle parentWindow_;
};

} // namespace vantro
