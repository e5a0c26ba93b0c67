/*
 * Tests that a WaylandDisplay with no compositor fails each step with a one-line error, and that
 * PixelRect clips damage to a buffer and unites rectangles while skipping empty ones.
 */
#include "wayland/WaylandDisplay.h"
#include "wayland/FrameView.h"

#include <gtest/gtest.h>

namespace vantro::wayland {
namespace {

TEST(WaylandDisplayTest, WithoutACompositorEveryStepSaysWhyInOneLine)
{
    WaylandDisplay display;
    // No compositor serves this display name, so Connect must fail and the error must name the
    // display it tried.
    EXPECT_FALSE(display.Connect("vantro-no-such-display"));
    EXPECT_NE(display.Error().find("cannot connect to the Wayland display \"vantro-no-such-display\""),
              std::string::npos)
        << display.Error();
    // Errors must fit on one line, so a newline anywhere in the message fails the test.
    EXPECT_EQ(display.Error().find('\n'), std::string::npos);

    // This display never calls Connect, so each operation must refuse and give the same
    // not-connected text.
    WaylandDisplay unconnected;
    EXPECT_FALSE(unconnected.CoverOutputs(CoverShell::LayerShell));
    EXPECT_FALSE(unconnected.InhibitInput());
    EXPECT_FALSE(unconnected.Dispatch(0));
    EXPECT_EQ(unconnected.Error(), "not connected to a Wayland display");
}

struct ClipCase
{
    PixelRect rect;
    PixelRect clipped;
};

TEST(PixelRectTest, DamageIsClippedToTheBuffer)
{
    // In a 100x100 buffer, {90,50,20,100} keeps x 90..100 and y 50..100, which gives width 10 and
    // height 50. A rectangle that starts at x 100, or that has zero width, clips to the empty
    // rectangle.
    const ClipCase cases[] = {
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{-5, -5, 20, 20}, {0, 0, 15, 15}},
        {{90, 50, 20, 100}, {90, 50, 10, 50}},
        {{100, 0, 5, 5}, {}},
        {{0, 0, 0, 10}, {}},
    };
    for (const ClipCase& c : cases) {
        const PixelRect r = c.rect.Intersected(100, 100);
        EXPECT_EQ(r.x, c.clipped.x);
        EXPECT_EQ(r.y, c.clipped.y);
        EXPECT_EQ(r.width, c.clipped.width);
        EXPECT_EQ(r.height, c.clipped.height);
    }
}

TEST(PixelRectTest, UnionSpansBothAndIgnoresEmpty)
{
    // 0..10 x 0..10 united with 20..30 x 5..35 spans 0..30 by 0..35, which gives 30x35.
    const PixelRect u = PixelRect{0, 0, 10, 10}.United({20, 5, 10, 30});
    EXPECT_EQ(u.x, 0);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(u.width, 30);
    EXPECT_EQ(u.height, 35);
    // An empty rectangle adds nothing, so the union is the other rectangle unchanged.
    const PixelRect kept = PixelRect{}.United({3, 4, 5, 6});
    EXPECT_EQ(kept.x, 3);
    EXPECT_EQ(kept.width, 5);
}

} // namespace
} // namespace vantro::wayland
