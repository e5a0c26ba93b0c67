#pragma once

#include "wayland/WaylandDisplay.h"
#include "waylandshow/OutputScreens.h"
#include "waylandshow/ScreenComposer.h"
#include "waylandshow/WaylandPresenter.h"

#include <functional>

#include <memory>
#include <string>
#include <vector>

namespace vantro {

// A full-screen run that puts its windows on a Wayland session's outputs
// itself: the connection, made before Qt starts, and the screens Qt is given
// to paint on, one per output.
struct OwnWaylandRun
{
    wayland::WaylandDisplay display;
    std::vector<OutputScreen> screens;
};

// Connects to the compositor and has Qt paint offscreen on screens laid out
// as its outputs (the description goes into folder). Why that cannot be, as
// one line, or empty with run made.
std::string PrepareOwnWaylandRun(const std::string& folder, std::unique_ptr<OwnWaylandRun>& run);

// The run's windows on the outputs: covers on every output (overlays where
// the compositor has the layer shell) showing what Qt paints.
class OwnWaylandShow
{
public:
    explicit OwnWaylandShow(OwnWaylandRun& run);

    // Covers the outputs; lost is told why once the compositor is gone. Why
    // nothing could be covered, or empty.
    std::string Start(std::function<void(const std::string& reason)> lost);

private:
    OwnWaylandRun& run_;
    ScreenComposer composer_;
    WaylandPresenter presenter_;
};

} // namespace vantro
