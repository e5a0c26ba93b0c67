/*
 * Runs RunEngine with every startup step replaced by a recorder, so that each test reads the order
 * of steps and platform calls from one shared trace. The fixture ties a fake platform to that
 * trace and gives it a host window 1234 of 152 by 112. RecordingSteps decides whether a package is
 * found and whether it runs as a program. The fixture's displayProblem and passwordInForce fields
 * steer what prepareDisplay and passwordInForce report. The tests cover the full order of steps,
 * the single-instance guard, display failures, help and version, a missing preview host, and a
 * table of switches against the window shown and whether the foreground window is handed back.
 */
#include "app/Startup.h"
#include "package/RunContext.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vantro {
namespace {

// Gives the word the recorded runWindow step writes, so traces read "window fullscreen", "window
// preview" and so on. The "?" after the switch covers a value outside the enumerators.
const char* DispatchName(Dispatch dispatch)
{
    switch (dispatch) {
    case Dispatch::None:
        return "none";
    case Dispatch::ChangePassword:
        return "password";
    case Dispatch::ConfigureDialog:
        return "configure";
    case Dispatch::FullScreen:
        return "fullscreen";
    case Dispatch::Preview:
        return "preview";
    }
    return "?";
}

// Every step writes its name into the trace that the fake platform shares.
class Startup : public testing::Test
{
protected:
    void SetUp() override
    {
        // The window that the engine reads as foreground before a run and hands back after a
        // full-screen one. The table tests set it to 0 to show that nothing is handed back then.
        platform.foreground = 77;
        // The host window a preview is asked to draw into.
        platform.windows[1234] = Rect{0, 0, 152, 112};
    }

    // Each step appends its name. openSaverPackage also sets packageFound, and sets runAsProgram
    // only when a package is found and exeSaver is true. prepareDisplay returns displayProblem,
    // which is empty unless a test sets it.
    StartupSteps RecordingSteps(bool packageFound, bool exeSaver)
    {
        // record turns a step name into a step. The inner lambda keeps the pointer, which stays
        // valid because only string literals are passed.
        const auto record = [this](const char* name) { return [this, name] { trace.push_back(name); }; };
        StartupSteps steps;
        steps.prepareWorkFolder = record("prepareWorkFolder");
        steps.openSaverPackage = [this, packageFound, exeSaver] {
            trace.push_back("openSaverPackage");
            context.packageFound = packageFound;
            context.runAsProgram = packageFound && exeSaver;
        };
        steps.randomize = record("randomize");
        steps.prepareStartupPaths = record("prepareStartupPaths");
        steps.readSettings = record("readSettings");
        steps.readUserPreferences = record("readUserPreferences");
        steps.buildMediaCatalogue = record("buildMediaCatalogue");
        steps.prepareDisplay = [this](Dispatch) {
            trace.push_back("prepareDisplay");
            return displayProblem;
        };
        // Records the parent window that the engine took from the switch's argument, so the table
        // can check that "/a 1234" reaches this step as 1234.
        steps.changeScreenSaverPassword = [this] {
            trace.push_back("changeScreenSaverPassword " + std::to_string(context.parentWindow));
        };
        steps.passwordInForce = [this] { return passwordInForce; };
        steps.runWindow = [this](Dispatch dispatch) {
            trace.push_back(std::string("window ") + DispatchName(dispatch));
            return 0;
        };
        steps.cleanWorkFolder = record("cleanWorkFolder");
        return steps;
    }

    RunContext context;
    std::vector<std::string> trace;
    std::string displayProblem;
    bool passwordInForce = false;
    // Declared after trace, so the trace exists before the platform takes its address.
    test::FakePlatform platform{&trace};
};

TEST_F(Startup, RunsEveryStepInOrderAndGivesTheForegroundBack)
{
    platform.executablePath = "/home/ann/Video Savers/beach.scr";
    // /s runs the loading steps, then the window full screen, then SetForegroundWindow hands back
    // window 77, which was read at the start. cleanWorkFolder comes last.
    EXPECT_EQ(RunEngine({"/s"}, context, platform, RecordingSteps(true, false)), 0);
    const std::vector<std::string> expected = {
        "prepareWorkFolder",       "AcquireSingleInstance(tessoralscreensaverimage)",
        "openSaverPackage",        "randomize",
        "prepareStartupPaths",     "readSettings",
        "readUserPreferences",     "buildMediaCatalogue",
        "prepareDisplay",          "window fullscreen",
        "SetForegroundWindow(77)", "cleanWorkFolder"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(context.runMode, rmFullScreen);
    EXPECT_EQ(context.previousForegroundWindow, 77u);
    EXPECT_EQ(context.saverKind, 2);
}

TEST_F(Startup, UserPreferencesOnlyWithAPackage)
{
    // With no package found, readUserPreferences is skipped. /c shows the configure window and
    // gives no foreground back.
    RunEngine({"/c"}, context, platform, RecordingSteps(false, false));
    const std::vector<std::string> expected = {
        "prepareWorkFolder",   "AcquireSingleInstance(tessoralscreensaverimage)",
        "openSaverPackage",    "randomize",
        "prepareStartupPaths", "readSettings",
        "buildMediaCatalogue", "prepareDisplay",
        "window configure",    "cleanWorkFolder"};
    EXPECT_EQ(trace, expected);
}

TEST_F(Startup, ASecondInstanceEndsAtOnceButStillCleansTheWorkFolder)
{
    // When the single-instance guard is taken, the run stops right after it yet still cleans the
    // work folder. The foreground is never read, and runMode stays rmConfigure.
    platform.instanceFree = false;
    EXPECT_EQ(RunEngine({"/s"}, context, platform, RecordingSteps(true, false)), 0);
    const std::vector<std::string> expected = {
        "prepareWorkFolder", "AcquireSingleInstance(tessoralscreensaverimage)", "cleanWorkFolder"};
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(platform.foregroundReads, 0) << "the command line is not even read";
    EXPECT_EQ(context.runMode, rmConfigure);
}

TEST_F(Startup, ALockAskedForWhileAnotherInstanceRunsSaysSoAndEndsWithStatus1)
{
    platform.instanceFree = false;
    passwordInForce = true;
    struct Case
    {
        std::vector<std::string> arguments;
        int status;
    };
    // A second instance asked for /s while a password is in force says "not locked" on stderr and
    // returns 1. Asked for /c, it says nothing and returns 0.
    for (const Case& c : {Case{{"/s"}, 1}, Case{{"/c"}, 0}}) {
        SCOPED_TRACE(c.arguments.front());
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunEngine(c.arguments, context, platform, RecordingSteps(true, false)), c.status);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("not locked") != std::string::npos, c.status == 1) << said;
    }
}

TEST_F(Startup, RunsInsideAHostGoBesideAnyOtherInstance)
{
    platform.instanceFree = false;
    // A preview with a host window that exists runs even though the guard is taken, and it still
    // ends by cleaning the work folder.
    EXPECT_EQ(RunEngine({"/p", "1234"}, context, platform, RecordingSteps(true, false)), 0);
    EXPECT_EQ(trace.back(), "cleanWorkFolder");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "window preview"), trace.end())
        << "a preview is a window inside its host's: it runs whatever else does";

    struct Case
    {
        std::vector<std::string> arguments;
        bool inside;
    };
    // RunsInsideAHost is true only for /p followed by a window number that parses; "/p x", /s and
    // /c all give false.
    for (const Case& c :
         {Case{{"/p", "1234"}, true}, Case{{"/p", "x"}, false}, Case{{"/s"}, false}, Case{{"/c"}, false}}) {
        EXPECT_EQ(RunsInsideAHost(ParseSwitches("/s.scr", c.arguments)), c.inside) << c.arguments.front();
    }
}

TEST_F(Startup, WithoutADisplayItSaysWhyCleansUpAndEndsWithStatus1)
{
    // A non-empty display problem is printed to stderr with a newline and the run returns 1.
    // cleanWorkFolder still follows prepareDisplay.
    displayProblem = "Show.scr: no display";
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunEngine({"/s"}, context, platform, RecordingSteps(true, false)), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Show.scr: no display\n");
    const std::vector<std::string> tail(trace.end() - 2, trace.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"prepareDisplay", "cleanWorkFolder"}));

    trace.clear();
    testing::internal::CaptureStderr();
    // /a with a window that does not parse shows nothing, so the run reaches no display step and
    // prints no message.
    EXPECT_EQ(RunEngine({"/a", "abc"}, context, platform, RecordingSteps(true, false)), 0)
        << "a run mode that shows nothing needs no display";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(Startup, HelpAndVersionPrintTheirTextAndTouchNothing)
{
    // Help and version print to stdout and return 0 before any step runs, including preparing the
    // work folder.
    for (const char* request : {"--help", "--version"}) {
        SCOPED_TRACE(request);
        trace.clear();
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunEngine({request}, context, platform, RecordingSteps(true, false)), 0);
        const std::string text = testing::internal::GetCapturedStdout();
        // The streamed message, and with it trace.front(), is only evaluated when the expectation
        // fails, that is, when the trace is not empty.
        EXPECT_TRUE(trace.empty()) << "a step ran: " << trace.front();
        EXPECT_NE(text.find(std::string(request) == "--help" ? "/p WINDOW" : "Vantroscreen "),
                  std::string::npos)
            << text;
    }
}

TEST_F(Startup, APreviewForAWindowThatIsNotThereSaysSoAndEndsWithStatus1)
{
    testing::internal::CaptureStderr();
    // 0x2a00007 is not among the fake platform's windows. The engine reports it on exactly one
    // line of stderr and returns 1, after prepareDisplay and before cleanWorkFolder.
    EXPECT_EQ(RunEngine({"/p", "0x2a00007"}, context, platform, RecordingSteps(true, false)), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no window 0x2a00007"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::vector<std::string> tail(trace.end() - 2, trace.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"prepareDisplay", "cleanWorkFolder"}));
}

struct DispatchCase
{
    std::vector<std::string> arguments;
    bool exeSaver; // a package on a saver file named .exe: run as a program
    WindowHandle foreground;
    // Starts after buildMediaCatalogue, so cases differ only in the display, window, password and
    // foreground steps.
    std::vector<std::string> expectedTail; // the trace after the loading steps
};

class StartupDispatch : public Startup, public testing::WithParamInterface<DispatchCase>
{
};

TEST_P(StartupDispatch, WindowAndForeground)
{
    const DispatchCase& c = GetParam();
    platform.foreground = c.foreground;
    RunEngine(c.arguments, context, platform, RecordingSteps(true, c.exeSaver));
    // buildMediaCatalogue is the last loading step. Its absence fails the case at once instead of
    // comparing a wrong tail.
    const auto loaded = std::find(trace.begin(), trace.end(), "buildMediaCatalogue");
    ASSERT_NE(loaded, trace.end());
    EXPECT_EQ(std::vector<std::string>(loaded + 1, trace.end()), c.expectedTail);
}

// With no switch, or /p without a window, the configure window is shown. /s hands the foreground
// back only when one was read, so a foreground of 0 gives none back. A package run as a program
// always goes full screen, yet hands the foreground back only under /s.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupDispatch,
    testing::Values(
        DispatchCase{{}, false, 77, {"prepareDisplay", "window configure", "cleanWorkFolder"}},
        // The configure switch keeps the foreground window but never gives it back.
        DispatchCase{{"/c"}, false, 77, {"prepareDisplay", "window configure", "cleanWorkFolder"}},
        DispatchCase{{"/s"},
                     false,
                     77,
                     {"prepareDisplay", "window fullscreen", "SetForegroundWindow(77)", "cleanWorkFolder"}},
        DispatchCase{{"/s"}, false, 0, {"prepareDisplay", "window fullscreen", "cleanWorkFolder"}},
        DispatchCase{{"/p", "1234"}, false, 77, {"prepareDisplay", "window preview", "cleanWorkFolder"}},
        DispatchCase{{"/p"}, false, 77, {"prepareDisplay", "window configure", "cleanWorkFolder"}},
        // The password change shows nothing of its own and runs no loop.
        DispatchCase{{"/a", "1234"},
                     false,
                     77,
                     {"prepareDisplay", "changeScreenSaverPassword 1234", "cleanWorkFolder"}},
        DispatchCase{{"/a", "abc"}, false, 77, {"window none", "cleanWorkFolder"}},
        // Run as a program: full screen whatever the switches say; the
        // foreground goes back only after a full-screen switch.
        DispatchCase{{}, true, 77, {"prepareDisplay", "window fullscreen", "cleanWorkFolder"}},
        DispatchCase{{"/a", "1234"}, true, 77, {"prepareDisplay", "window fullscreen", "cleanWorkFolder"}},
        DispatchCase{{"/p", "1234"}, true, 77, {"prepareDisplay", "window fullscreen", "cleanWorkFolder"}},
        DispatchCase{{"/s"},
                     true,
                     77,
                     {"prepareDisplay", "window fullscreen", "SetForegroundWindow(77)", "cleanWorkFolder"}}));

} // namespace
} // namespace vantro
