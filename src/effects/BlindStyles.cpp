#include "effects/BlindStyles.h"

#include <cassert>

namespace vantro {

void AddSlats(RegionBuilder& builder, const Slats& slats, int w, int h)
{
    if (slats.period == 0 || slats.thickness <= 0)
        return;
    const int extent = slats.columns ? w : h;
    const auto add = [&](int near) {
        builder.AddRect(slats.columns ? Rect{near, 0, near + slats.thickness, h}
                                      : Rect{0, near, w, near + slats.thickness});
    };
    // Each pass moves at least one pixel towards the end test: from a first
    // slat inside the picture both loops end after extent / |period| + 1
    // slats at most.
    if (slats.period > 0) {
        for (int near = slats.first; near < extent; near += slats.period)
            add(near);
    } else {
        for (int near = slats.first; near + slats.thickness >= 0; near += slats.period)
            add(near);
    }
}

Slats BlindSlats(int style, const FrameGeometry& g, int progress)
{
    // Each slat covers `progress` percent of its period, growing from its
    // leading edge; the product is formed before the division.
    const auto share = [progress](int period) { return progress * period / 100; };
    switch (style) {
    case 136: { // blind vertically: the period depends only on the size and the step
        const int q = g.band > 0 ? g.w / g.band : 0;
        return {true, 0, share(q), q};
    }
    case 137: { // blind horizontally
        const int q = g.band > 0 ? g.h / g.band : 0;
        return {false, 0, share(q), q};
    }
    case 138: // uneven blind from left: the reached extent is the period
        return {true, 0, share(g.dx), g.dx};
    case 139: // uneven blind from right: laid from the right edge backwards
        return {true, g.w - share(g.dx), share(g.dx), -g.dx};
    case 140: // uneven blind from top
        return {false, 0, share(g.dy), g.dy};
    case 141: // uneven blind from bottom
        return {false, g.h - share(g.dy), share(g.dy), -g.dy};
    default:
        assert(false && "BlindSlats: not a blind style (136..141)");
        return {};
    }
}

Region BlindRegion(int style, const FrameGeometry& g, int progress)
{
    RegionBuilder builder;
    AddSlats(builder, BlindSlats(style, g, progress), g.w, g.h);
    return builder.Build();
}

} // namespace vantro
