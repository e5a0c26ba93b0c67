/*
 * Decides whether a full-screen run may end, and opens the password-change dialog, by handing both
 * jobs to modules loaded from the platform's module folder. Each call loads its module afresh and
 * unloads it when the unique_ptr goes at the end of that call, so no module stays loaded between
 * calls. A missing module or function makes the check answer "may end" and the change answer -1.
 */
#include "platform/ScreenSaverPassword.h"

#include "platform/PasswordModules.h"

#include <string>

namespace vantro {

namespace {

constexpr const char* kDesktopKey = "Control Panel\\desktop";
constexpr const char* kUsePasswordValue = "ScreenSaveUsePassword";

// A missing trailing '/' is added, so a folder "/opt/x" and "password.so" give
// "/opt/x/password.so"; an empty folder gives "/password.so".
std::string ModulePath(const Platform& platform, const char* module)
{
    std::string folder = platform.SystemFolder();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder + module;
}

} // namespace

ScreenSaverPassword::ScreenSaverPassword(const Registry& registry, Platform& platform,
                                         const ModuleLoader& modules, WindowHandle parentWindow)
    : registry_(registry), platform_(platform), modules_(modules), parentWindow_(parentWindow)
{
}

bool ScreenSaverPassword::InForce() const
{
    // A registry read that throws counts as no password in force.
    try {
        // A value stored with another type counts as none.
        const RegistryValue<std::int32_t> use = registry_.ReadInteger(kDesktopKey, kUsePasswordValue);
        return use.Ok() && use.value != 0;
    } catch (...) {
        return false;
    }
}

bool ScreenSaverPassword::VerifyScreenSaverPassword(WindowHandle window, bool toggleCursor)
{
    // A run started for a host window never ends through this check.
    if (parentWindow_ != 0)
        return false;
    // The parent-window test comes first, so a run for a host window never reads the registry or
    // shows the cursor.
    if (!InForce())
        return true;
    if (toggleCursor)
        platform_.ShowCursor(true);
    bool result = true;
    try {
        // Anything AskModule throws is caught here, before the cursor is hidden again.
        result = AskModule(window);
    } catch (...) {
        // A check that cannot be made lets the run end.
        result = true;
    }
    // Hidden again even after a failed check, so the count stays balanced.
    if (toggleCursor)
        platform_.ShowCursor(false);
    return result;
}

bool ScreenSaverPassword::AskModule(WindowHandle window)
{
    // The function pointer is used only while this module object is alive; the module is unloaded
    // when AskModule returns.
    const std::unique_ptr<LoadedModule> module = modules_.Load(ModulePath(platform_, kPasswordCheckModule));
    if (!module)
        return true;
    const auto verify =
        reinterpret_cast<VerifyScreenSavePwdFunction>(module->Function(kPasswordCheckFunction));
    if (verify == nullptr)
        return true;
    return verify(window) != 0;
}

std::int32_t ScreenSaverPassword::ChangeScreenSaverPassword()
{
    // Stays -1 when the module or its function is missing, or when anything throws.
    std::int32_t result = -1;
    try {
        const std::unique_ptr<LoadedModule> module =
            modules_.Load(ModulePath(platform_, kPasswordChangeModule));
        if (!module)
            return result;
        const auto change =
            reinterpret_cast<PwdChangePasswordAFunction>(module->Function(kPasswordChangeFunction));
        if (change != nullptr)
            result = change(kPasswordProvider, parentWindow_, 0, 0);
    } catch (...) {
    }
    return result;
}

} // namespace vantro
