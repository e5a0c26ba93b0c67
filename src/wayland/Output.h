#pragma once

#include <cstdint>
#include <string>

struct wl_output;

namespace vantro::wayland {

// One monitor as the compositor describes it.
struct Output
{
    std::uint32_t globalName = 0;
    wl_output* handle = nullptr;
    // The connector's name ("HDMI-A-1") from wl_output v4; empty before.
    std::string name;
    // The current mode, in pixels.
    int width = 0;
    int height = 0;
    int scale = 1;
    // The first description is complete (done, or bound at version 1).
    bool described = false;
};

} // namespace vantro::wayland
