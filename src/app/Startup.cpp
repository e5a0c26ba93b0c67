#include "app/Startup.h"

#include "app/AbruptExitSteps.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/HostWindow.h"
#include "app/LockHandOver.h"
#include "app/OffscreenShow.h"
#include "app/PictureFolderSaver.h"
#include "lock/KeeperLaunch.h"
#include "lock/TerminationSignals.h"
#include "package/FileNameChecks.h"
#include "package/MediaCatalogue.h"
#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/StartupPaths.h"
#include "package/UserPreferences.h"
#include "package/WorkFolder.h"
#include "platform/DlModuleLoader.h"
#include "platform/ScreenSaverPassword.h"
#include "presentation/FullscreenForm.h"
#include "presentation/HostedForm.h"
#include "presentation/PreviewForm.h"
#include "presentation/SettingsDialog.h"
#include "presentation/StaticPreviewForm.h"
#include "raster/Random.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

namespace vantro {

namespace {

// Pictures are fitted and composed one to one with the screen's pixels. With
// Qt's scaling on, a screen of ratio 2 would give the show half its pixels
// and double them up when painting; the saver and its preview therefore see
// device pixels as they are (caption fonts still follow the screen's DPI).
void UseDevicePixels()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

// The static preview's picture, when the settings ask for one and it is there.
std::optional<std::string> StaticPreviewPicture(const RunContext& context)
{
    if (!context.settings.Build_UseStaticPreview)
        return std::nullopt;
    return ResolveMediaEntry(context, context.settings.Build_StaticImage);
}

// A full-screen run with the password in force, before any window: handed to
// the lock keeper, or refused when nothing could keep the lock. Nothing when
// the run goes on here.
std::optional<int> HandOverLock(RunContext& context, Platform& platform, Registry& registry)
{
    const DlModuleLoader modules;
    if (context.parentWindow != 0 || !ScreenSaverPassword(registry, platform, modules, 0).InForce())
        return std::nullopt;
    switch (ChooseLockHandOver(platform)) {
    case LockHandOver::Keeper:
        // The keeper's show extracts what it needs again.
        CleanWorkFolder(context.workFolder);
        return ExecuteLockKeeper(context, platform);
    case LockHandOver::KeeperMissing:
        std::fprintf(stderr, "vantroscreen: the screen is not locked: the lock keeper is missing from %s\n",
                     platform.SystemFolder().c_str());
        return 1;
    case LockHandOver::NoPassword:
        break;
    }
    return std::nullopt;
}

// The show of a locked run on Wayland, which hands its frames to the keeper.
bool ShowsForWaylandKeeper()
{
    return !qEnvironmentVariableIsEmpty(kShowFramesVariable);
}

std::string PrepareDisplay(Dispatch dispatch, const RunContext& context,
                           std::unique_ptr<OffscreenShow>& offscreen)
{
    const bool fullScreen = dispatch == Dispatch::FullScreen;
    if (fullScreen && ShowsForWaylandKeeper())
        return PrepareShowForKeeper(qEnvironmentVariable(kShowFramesVariable).toStdString(),
                                    context.workFolder, offscreen);
    // Hosts and previews hand the engine X11 window ids.
    const bool hosted = fullScreen && (XScreenSaverHostWindow() != 0 || LockWindowOfShow() != 0);
    const bool needsX11Window =
        hosted || dispatch == Dispatch::Preview || dispatch == Dispatch::ChangePassword;
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    switch (ChooseDisplayRoute(qgetenv("QT_QPA_PLATFORM").toStdString(), waylandSession, fullScreen,
                               needsX11Window)) {
    case DisplayRoute::X11:
        return PrepareX11Display(waylandSession);
    case DisplayRoute::QtWayland:
        return PrepareQtWaylandDisplay();
    case DisplayRoute::OwnWayland:
        return PrepareWaylandShow(context.workFolder, offscreen);
    case DisplayRoute::AsNamed:
        break;
    }
    return {};
}

int RunWindow(Dispatch dispatch, int& argc, char** argv, RunContext& context, Platform& platform,
              Registry& registry, OffscreenShow* offscreen)
{
    const auto cleanWorkFolder = [&context] { CleanWorkFolder(context.workFolder); };
    const WindowHandle lockWindow = dispatch == Dispatch::FullScreen ? LockWindowOfShow() : 0;
    const WindowHandle host = lockWindow != 0                    ? lockWindow
                              : dispatch == Dispatch::FullScreen ? XScreenSaverHostWindow()
                                                                 : 0;
    if (dispatch == Dispatch::FullScreen && host == 0) {
        // The show of a keeper runs unlocked: the keeper holds the lock.
        if (!offscreen || !offscreen->ShowsForKeeper())
            if (const std::optional<int> status = HandOverLock(context, platform, registry))
                return *status;
    }
    if (dispatch == Dispatch::ConfigureDialog) {
        QApplication application(argc, argv);
        SettingsDialog form(context, platform, registry);
        // A termination request ends it as Cancel does: nothing is stored.
        TerminationSignals termination([&form] { form.reject(); });
        AbruptExitSteps abrupt;
        abrupt.Add(cleanWorkFolder);
        abrupt.Arm();
        // Closing the dialog in any way ends its loop, and with it the run.
        form.exec();
    } else if (host != 0) {
        UseDevicePixels();
        QApplication application(argc, argv);
        HostedForm form(context, platform, host,
                        lockWindow != 0 ? HostedForm::Layout::Monitors : HostedForm::Layout::FillHost);
        // The host program ends its saver with a termination request.
        TerminationSignals termination([&form] { form.close(); });
        form.Start();
        AbruptExitSteps abrupt;
        abrupt.Add(cleanWorkFolder);
        abrupt.Arm();
        QApplication::exec();
    } else if (dispatch == Dispatch::FullScreen) {
        UseDevicePixels();
        QApplication application(argc, argv);
        // The saver window is the main window: closing it ends the loop.
        FullscreenForm form(context, platform);
        const DlModuleLoader modules;
        ScreenSaverPassword password(registry, platform, modules, context.parentWindow);
        form.VerifyPassword = [&password](WindowHandle window, bool toggleCursor) {
            return password.VerifyScreenSaverPassword(window, toggleCursor);
        };
        // A termination request ends the run the way a key press does after
        // the password check: through the window's own close steps.
        TerminationSignals termination([&form] { form.close(); });
        // What shows the windows goes before the application does.
        const std::unique_ptr<OffscreenShow, void (*)(OffscreenShow*)> showing(
            offscreen, [](OffscreenShow* show) { show->Stop(); });
        // As when the X server goes: the run ends with status 1.
        bool displayLost = false;
        if (offscreen) {
            const auto say = [&platform](const std::string& line) {
                std::fprintf(stderr, "%s: %s\n", std::string(BaseName(platform.ExecutablePath())).c_str(),
                             line.c_str());
            };
            const std::string error = offscreen->Start([&form, &displayLost, say](const std::string& reason) {
                say(reason);
                displayLost = true;
                form.close();
            });
            if (!error.empty()) {
                say(error);
                return 1;
            }
        }
        form.Start();
        AbruptExitSteps abrupt;
        abrupt.Add(cleanWorkFolder);
        abrupt.Add([&form] { form.AbandonRun(); });
        abrupt.Arm();
        QApplication::exec();
        if (displayLost)
            return 1;
    } else if (dispatch == Dispatch::Preview) {
        UseDevicePixels();
        QApplication application(argc, argv);
        std::unique_ptr<QWidget> form;
        if (const std::optional<std::string> picture = StaticPreviewPicture(context))
            form = std::make_unique<StaticPreviewForm>(context, platform, *picture);
        else
            form = std::make_unique<PreviewForm>(context, platform);
        // The host ends a preview by destroying its window (the form notices)
        // or by a termination request.
        TerminationSignals termination([] { QCoreApplication::exit(0); });
        form->show();
        AbruptExitSteps abrupt;
        abrupt.Add(cleanWorkFolder);
        abrupt.Arm();
        QApplication::exec();
    }
    return 0;
}

} // namespace

bool RunsInsideAHost(const CommandLine& switches)
{
    if (switches.runMode == rmPreview)
        return switches.parentWindow != 0;
    return switches.runMode == rmFullScreen &&
           (XScreenSaverHostWindow() != 0 || LockWindowOfShow() != 0 || ShowsForWaylandKeeper());
}

Dispatch ChooseDispatch(bool runAsProgram, std::int32_t runMode, WindowHandle parentWindow)
{
    if (runAsProgram)
        return Dispatch::FullScreen;
    switch (runMode) {
    case rmChangePassword:
        return parentWindow != 0 ? Dispatch::ChangePassword : Dispatch::None;
    case rmConfigure:
    case rmConfigureSwitch:
        return Dispatch::ConfigureDialog;
    case rmFullScreen:
        return Dispatch::FullScreen;
    case rmPreview:
        return Dispatch::Preview;
    default:
        return Dispatch::None;
    }
}

StartupSteps EngineStartupSteps(int& argc, char** argv, RunContext& context, Platform& platform,
                                Registry& registry)
{
    StartupSteps steps;
    // Made when a full-screen run is painted offscreen and shown by our own
    // means (on Wayland).
    const auto offscreen = std::make_shared<std::unique_ptr<OffscreenShow>>();
    steps.prepareWorkFolder = [&context, &platform] { PrepareWorkFolder(context, platform); };
    steps.openSaverPackage = [&context, &platform] { OpenSaverPackage(context, platform); };
    steps.randomize = [] { Randomize(); };
    steps.prepareStartupPaths = [&context, &platform, &registry] {
        PrepareStartupPaths(context, platform, registry);
    };
    steps.readSettings = [&context] { ReadSettings(context); };
    steps.readUserPreferences = [&context, &platform, &registry] {
        ReadUserPreferences(registry, platform.ExecutablePath(), context.saverKind, context.settings);
    };
    steps.buildMediaCatalogue = [&context, &argc, argv] {
        BuildMediaCatalogue(context);
        ShowHostsPictureFolder(context, std::vector<std::string>(argv + std::min(argc, 2), argv + argc));
    };
    steps.prepareDisplay = [&platform, &context, offscreen](Dispatch dispatch) {
        std::string problem = PrepareDisplay(dispatch, context, *offscreen);
        if (problem.empty())
            return problem;
        const std::string path = platform.ExecutablePath();
        return std::string(BaseName(path)) + ": " + problem;
    };
    steps.changeScreenSaverPassword = [&argc, argv, &context, &platform, &registry] {
        // The change module shows a dialog of its own.
        QApplication application(argc, argv);
        const DlModuleLoader modules;
        ScreenSaverPassword(registry, platform, modules, context.parentWindow).ChangeScreenSaverPassword();
    };
    steps.passwordInForce = [&platform, &registry] {
        const DlModuleLoader modules;
        return ScreenSaverPassword(registry, platform, modules, 0).InForce();
    };
    steps.runWindow = [&argc, argv, &context, &platform, &registry, offscreen](Dispatch dispatch) {
        return RunWindow(dispatch, argc, argv, context, platform, registry, offscreen->get());
    };
    steps.cleanWorkFolder = [&context] { CleanWorkFolder(context.workFolder); };
    return steps;
}

int RunEngine(const std::vector<std::string>& arguments, RunContext& context, Platform& platform,
              const StartupSteps& steps)
{
    // Asked from a terminal: the text and nothing else (no folder, no lock).
    const std::string path = platform.ExecutablePath();
    if (const std::string text = InformationRequested(arguments, std::string(BaseName(path)));
        !text.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    steps.prepareWorkFolder();
    const CommandLine switches = ParseSwitches(path, arguments);
    if (!RunsInsideAHost(switches) && !platform.AcquireSingleInstance(kSingleInstanceName)) {
        // Another engine runs: nothing is loaded or shown. The work folder is
        // still emptied, as at every end of the process; the running engine
        // extracts again what it needs.
        steps.cleanWorkFolder();
        // Whoever asked for a lock must learn that there is none.
        if (switches.runMode == rmFullScreen && steps.passwordInForce()) {
            std::fprintf(stderr, "%s: the screen is not locked: another screen saver runs\n",
                         std::string(BaseName(path)).c_str());
            return 1;
        }
        return 0;
    }

    const CommandLine commandLine = ParseCommandLine(platform.ExecutablePath(), arguments, platform);
    context.runMode = commandLine.runMode;
    context.parentWindow = commandLine.parentWindow;
    context.previousForegroundWindow = commandLine.previousForegroundWindow;
    context.saverKind = commandLine.saverKind;

    steps.openSaverPackage();
    steps.randomize();
    steps.prepareStartupPaths();
    steps.readSettings();
    if (context.packageFound)
        steps.readUserPreferences();
    steps.buildMediaCatalogue();

    const Dispatch dispatch = ChooseDispatch(context.runAsProgram, context.runMode, context.parentWindow);
    if (dispatch != Dispatch::None) {
        if (const std::string problem = steps.prepareDisplay(dispatch); !problem.empty()) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            steps.cleanWorkFolder();
            return 1;
        }
        // A preview asked for a window that is not there would show nowhere
        // (or as a stray window of its own).
        if (dispatch == Dispatch::Preview && context.parentWindow != 0 &&
            !platform.WindowRect(context.parentWindow)) {
            std::fprintf(stderr, "%s: there is no window 0x%llx to show the preview in\n",
                         std::string(BaseName(path)).c_str(),
                         static_cast<unsigned long long>(context.parentWindow));
            steps.cleanWorkFolder();
            return 1;
        }
    }
    int status = 0;
    if (dispatch == Dispatch::ChangePassword)
        steps.changeScreenSaverPassword();
    else
        status = steps.runWindow(dispatch);

    if (context.runMode == rmFullScreen && context.previousForegroundWindow != 0)
        platform.SetForegroundWindow(context.previousForegroundWindow);
    steps.cleanWorkFolder();
    return status;
}

} // namespace vantro
