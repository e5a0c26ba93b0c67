#include "app/DisplayCheck.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

struct RouteCase
{
    const char* qtPlatform;
    bool waylandSession;
    bool fullScreen;
    bool needsX11Window;
    DisplayRoute expected;
};

TEST(DisplayRoute, FollowsTheSessionTheRunModeAndThePlatformTheUserNamed)
{
    const RouteCase cases[] = {
        // X11 alone.
        {"", false, true, false, DisplayRoute::X11},
        {"", false, false, false, DisplayRoute::X11},
        // A Wayland session: full screen on our own surfaces, dialogs on Qt's
        // Wayland platform, hosts' windows through XWayland.
        {"", true, true, false, DisplayRoute::OwnWayland},
        {"", true, false, false, DisplayRoute::QtWayland},
        {"", true, true, true, DisplayRoute::X11},
        {"", true, false, true, DisplayRoute::X11},
        // The user's choice, in any letter case and with options.
        {"wayland", true, true, false, DisplayRoute::OwnWayland},
        {"Wayland", true, true, false, DisplayRoute::OwnWayland},
        {"WAYLAND-egl", true, false, false, DisplayRoute::QtWayland},
        {"xcb", true, true, false, DisplayRoute::X11},
        {"XCB:nograb", true, false, false, DisplayRoute::X11},
        {"Wayland", false, true, false, DisplayRoute::X11},
        {"offscreen", true, true, false, DisplayRoute::AsNamed},
        {"Minimal", false, false, false, DisplayRoute::AsNamed},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(std::string(c.qtPlatform) + (c.waylandSession ? " wayland" : " x11") +
                     (c.fullScreen ? " full screen" : " dialog") + (c.needsX11Window ? " host" : ""));
        EXPECT_EQ(ChooseDisplayRoute(c.qtPlatform, c.waylandSession, c.fullScreen, c.needsX11Window),
                  c.expected);
    }
}

} // namespace
} // namespace vantro
