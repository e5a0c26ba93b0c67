/*
 * Sets up a full-screen Wayland run before Qt starts and later covers its outputs.
 * PrepareOwnWaylandRun connects and lays out screens; OwnWaylandShow then shares that run's
 * display and screens.
 */
#include "app/OwnWaylandRun.h"

namespace vantro {

std::string PrepareOwnWaylandRun(const std::string& folder, std::unique_ptr<OwnWaylandRun>& run)
{
    auto made = std::make_unique<OwnWaylandRun>();
    if (!made->display.Connect())
        return made->display.Error();
    made->screens = LayOutOutputs(made->display.Outputs());
    if (made->screens.empty())
        return "the compositor describes no output to show the screen saver on";
    std::string error;
    if (!UseOffscreenScreens(made->screens, folder, error))
        return error;
    run = std::move(made);
    return {};
}

// The members are initialised in declaration order (run_, composer_, presenter_). That order is
// what lets presenter_ be built on an already constructed composer_ and on the run's display.
OwnWaylandShow::OwnWaylandShow(OwnWaylandRun& run)
    : run_(run), composer_(run.screens), presenter_(run.display, composer_)
{
}

// Covering the outputs happens here, not in the constructor, so a failure can be returned as a
// reason.
std::string OwnWaylandShow::Start(std::function<void(const std::string& reason)> lost)
{
    const std::optional<wayland::CoverShell> shell = run_.display.PreferredShell();
    if (!shell)
        return "the compositor offers neither the layer shell nor xdg-shell";
    if (!run_.display.CoverOutputs(*shell))
        return run_.display.Error();
    presenter_.onDisconnected = std::move(lost);
    presenter_.Start();
    return {};
}

} // namespace vantro
