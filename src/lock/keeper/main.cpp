// The lock keeper: a locked run after the engine handed it over. It holds the
// keyboard and the pointer, keeps a black window over every monitor on top,
// asks the password through the modules beside it, and runs the show in a
// child process that may fail in any way without opening the lock.
#include "lock/KeeperLaunch.h"
#include "lock/LockKeeper.h"
#include "lock/QtMessageFilter.h"
#include "lock/TerminationSignals.h"
#include "lock/X11Connection.h"
#include "platform/DlModuleLoader.h"
#include "platform/ScreenSaverPassword.h"
#include "platform/posix/ModuleFolder.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/posix/QtRegistry.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// As long as a locked run waits for another program to let go of the input.
constexpr std::chrono::seconds kGrabWait{5};

// The keeper lives in the module folder: its own folder serves when nobody
// but root or this user could have changed it, else the one it was built for.
std::string KeeperModuleFolder(const std::string& executablePath)
{
    const std::size_t slash = executablePath.find_last_of('/');
    if (slash != std::string::npos) {
        std::string own = executablePath.substr(0, slash + 1);
        if (vantro::IsTrustedFolder(own))
            return own;
    }
    return VANTRO_MODULE_DIR;
}

int Refuse(const char* why)
{
    std::fprintf(stderr, "vantroscreen: the screen is not locked: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    vantro::InstallQtMessageFilter();
    const std::optional<vantro::KeeperCommandLine> commandLine =
        vantro::ParseKeeperArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine) {
        std::fprintf(stderr, "usage: %s --show SAVER --exit-rules RULES\n", argv[0]);
        return 2;
    }
    vantro::PosixPlatform platform(KeeperModuleFolder(vantro::PosixPlatform().ExecutablePath()));
    if (!platform.AcquireSingleInstance(vantro::kSingleInstanceName))
        return Refuse("another screen saver runs");
    // X grabs hold only what X clients type: where the display server has
    // clients of its own, a lock of this kind would hold nothing.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return Refuse("a Wayland session gives it no way to hold the keyboard");

    QApplication application(argc, argv);
    if (vantro::QtXcbConnection() == nullptr)
        return Refuse("this display gives it no way to hold the keyboard");
    const vantro::QtRegistry registry;
    const vantro::DlModuleLoader modules;
    vantro::ScreenSaverPassword password(registry, platform, modules, 0);
    vantro::LockKeeper keeper(platform, commandLine->exitRules,
                              [&password](vantro::WindowHandle window, bool toggleCursor) {
                                  return password.VerifyScreenSaverPassword(window, toggleCursor);
                              });
    if (!keeper.HoldInput(kGrabWait))
        return Refuse("another program holds the keyboard or the pointer");
    // A termination request ends the run as the password does.
    vantro::TerminationSignals termination([&keeper] { keeper.close(); });
    // The window that was in front gets the foreground back once the lock
    // is open, as after any full-screen run.
    const vantro::WindowHandle previousForeground = platform.ForegroundWindow();
    keeper.Start(vantro::LockKeeper::ShowCommand{QString::fromStdString(commandLine->saver), {"/s"}});
    const int status = QApplication::exec();
    platform.SetForegroundWindow(previousForeground);
    return status;
}
