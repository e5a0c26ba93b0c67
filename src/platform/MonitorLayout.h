#pragma once

#include "platform/Platform.h"

#include <algorithm>
#include <vector>

namespace vantro {

// The smallest rectangle that holds every monitor; empty without monitors.
inline Rect MonitorsBounds(const std::vector<Monitor>& monitors)
{
    if (monitors.empty())
        return Rect{};
    Rect bounds = monitors.front().bounds;
    for (const Monitor& monitor : monitors) {
        bounds.left = std::min(bounds.left, monitor.bounds.left);
        bounds.top = std::min(bounds.top, monitor.bounds.top);
        bounds.right = std::max(bounds.right, monitor.bounds.right);
        bounds.bottom = std::max(bounds.bottom, monitor.bounds.bottom);
    }
    return bounds;
}

// Where a full-screen run puts its window and its covers, in desktop
// coordinates.
struct MonitorLayout
{
    Rect window;
    // One per monitor after the primary one, mirroring the window.
    std::vector<Rect> covers;
    // The window spans every monitor (black where no monitor is).
    bool spanning = false;
};

// The show on the primary monitor with a cover on each further one, or, when
// the pictures are not to be the same on every monitor, one window over them
// all. Monitors come primary first.
inline MonitorLayout ArrangeMonitors(const std::vector<Monitor>& monitors, bool imageSameMonitor)
{
    MonitorLayout layout;
    if (monitors.empty())
        return layout;
    if (monitors.size() > 1 && !imageSameMonitor) {
        layout.window = MonitorsBounds(monitors);
        layout.spanning = true;
        return layout;
    }
    layout.window = monitors.front().bounds;
    for (std::size_t i = 1; i < monitors.size(); ++i)
        layout.covers.push_back(monitors[i].bounds);
    return layout;
}

} // namespace vantro
