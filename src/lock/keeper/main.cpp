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
#include "wayland/WaylandDisplay.h"
#include "waylandlock/WaylandLockKeeper.h"
#include "waylandshow/OutputScreens.h"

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

// A Wayland session: the compositor holds the input for us (a session lock,
// or its input inhibitor), and the show hands us its frames.
int KeepWaylandLock(int argc, char** argv, vantro::PosixPlatform& platform,
                    const vantro::KeeperCommandLine& commandLine)
{
    vantro::wayland::WaylandDisplay display;
    if (!display.Connect())
        return Refuse(display.Error().c_str());
    std::string reason;
    const std::optional<vantro::WaylandLockKind> kind = vantro::ChooseWaylandLock(display.Offered(), reason);
    if (!kind)
        return Refuse(reason.c_str());
    const std::vector<vantro::OutputScreen> screens = vantro::LayOutOutputs(display.Outputs());
    if (screens.empty())
        return Refuse("the compositor describes no output");
    const std::string screensFile = vantro::UseOffscreenScreens(screens, platform.TempFolder(), reason);
    if (screensFile.empty())
        return Refuse(reason.c_str());

    QApplication application(argc, argv);
    std::remove(screensFile.c_str());
    const vantro::QtRegistry registry;
    const vantro::DlModuleLoader modules;
    vantro::ScreenSaverPassword password(registry, platform, modules, 0);
    vantro::WaylandLockKeeper keeper(display, screens, *kind, commandLine.exitRules,
                                     [&password] { return password.VerifyScreenSaverPassword(0, true); });
    if (!keeper.Hold(kGrabWait, reason))
        return Refuse(reason.c_str());
    vantro::TerminationSignals termination([&keeper] { keeper.Abandon(); });
    keeper.Start(QString::fromStdString(commandLine.saver), {"/s"});
    return QApplication::exec();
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
    // clients of its own, the lock is the compositor's to give.
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return KeepWaylandLock(argc, argv, platform, *commandLine);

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
