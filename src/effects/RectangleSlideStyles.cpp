#include "effects/RectangleSlideStyles.h"

#include <cassert>

namespace vantro {

namespace {

// 145 goes with the blind from the left (138), 146 from the right, 147 from
// the top, 148 from the bottom.
constexpr int kBlindOffset = 138 - 145;

} // namespace

Slats RectangleSlideStripes(int style, const FrameGeometry& g, int progress)
{
    assert(IsRectangleSlideStyle(style) && "RectangleSlideStripes: not a style of 145..148");
    const bool rows = style <= 146;
    const int q = g.band > 0 ? (rows ? g.h : g.w) / g.band : 0;
    const int c = progress * q / 200;
    return {!rows, q / 2 - c, 2 * c, q};
}

Region RectangleSlideRegion(int style, const FrameGeometry& g, int progress)
{
    RegionBuilder builder;
    AddSlats(builder, RectangleSlideStripes(style, g, progress), g.w, g.h);
    AddSlats(builder, BlindSlats(style + kBlindOffset, g, progress), g.w, g.h);
    return builder.Build();
}

} // namespace vantro
