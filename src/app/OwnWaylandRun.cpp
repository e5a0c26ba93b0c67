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

} // namespace vantro
