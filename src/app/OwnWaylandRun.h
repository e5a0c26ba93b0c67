#pragma once

#include "wayland/WaylandDisplay.h"
#include "waylandshow/OutputScreens.h"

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

} // namespace vantro
