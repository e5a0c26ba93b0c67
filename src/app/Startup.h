#pragma once

#include "app/CommandLine.h"
#include "platform/Platform.h"
#include "platform/Registry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantro {

struct RunContext;

// What the engine does once it has loaded everything.
enum class Dispatch {
    None,            // no window: the message loop returns at once
    ChangePassword,  // the system's password change; no window, no loop
    ConfigureDialog, // the settings dialog
    FullScreen,      // the saver window
    Preview,         // a preview window inside the host's window
};

// A saver run as a program always runs full screen, whatever the switches say.
Dispatch ChooseDispatch(bool runAsProgram, std::int32_t runMode, WindowHandle parentWindow);

// The steps of start-up that other parts of the engine carry out, in the
// order they run. Each one reports nothing: what it cannot do it leaves undone.
struct StartupSteps
{
    std::function<void()> prepareWorkFolder;
    std::function<void()> openSaverPackage;
    std::function<void()> randomize;
    std::function<void()> prepareStartupPaths;
    std::function<void()> readSettings;
    std::function<void()> readUserPreferences; // only when a package was found
    std::function<void()> buildMediaCatalogue;
    // Chooses how the windows of that kind reach the screen; why they cannot,
    // as one line for the user, or empty. Only asked when the run mode shows
    // something.
    std::function<std::string(Dispatch)> prepareDisplay;
    std::function<void()> changeScreenSaverPassword;
    // Whether the user asked for the screen-saver password.
    std::function<bool()> passwordInForce;
    // Creates the window of that kind and runs the message loop until it
    // closes; returns at once when the kind has no window. The run's exit
    // status: not 0 when a lock was asked for and could not be had.
    std::function<int(Dispatch)> runWindow;
    std::function<void()> cleanWorkFolder;
};

// The engine's own steps, which fill context and hand it to the window.
// argc and argv are handed to the application object and must outlive the
// steps; so must context, platform and registry (which the settings dialog
// writes the user's choices to).
StartupSteps EngineStartupSteps(int& argc, char** argv, RunContext& context, Platform& platform,
                                Registry& registry);

// Whether the command line asks for a run inside another program's window
// (a preview, or a full-screen run that a screen-saver program or the lock
// keeper hosts): such runs go side by side with any other.
bool RunsInsideAHost(const CommandLine& switches);

// The whole life of the process: work folder, single-instance guard (for runs
// of their own: not inside a host), command line (arguments after the program
// itself), loading, dispatch, giving the foreground back, cleaning the work
// folder. Writes the command line's part of context; the steps fill the rest.
// Returns the process's exit status: 1 when there is no display to show the
// run mode's window on, or a locked run cannot lock (the reason goes to
// standard error), else 0.
int RunEngine(const std::vector<std::string>& arguments, RunContext& context, Platform& platform,
              const StartupSteps& steps);

} // namespace vantro
