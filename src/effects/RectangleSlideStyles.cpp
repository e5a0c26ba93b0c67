#include "effects/RectangleSlideStyles.h"

#include "effects/BlindStyles.h"

#include <cassert>

namespace vantro {

namespace {

// 145 goes with the blind from the left (138), 146 from the right, 147 from
// the top, 148 from the bottom.
constexpr int kBlindOffset = 138 - 145;

// The stripes alone: the period q = H / band (rows) or W / band (columns),
// each 2c thick, c = progress * q / 200, centred on q / 2 + k * q. None when
// band or q is 0.
Slats RectangleSlideStripes(int style, const FrameGeometry& g, int progress)
{
    const bool rows = style <= 146;
    const int q = g.band > 0 ? (rows ? g.h : g.w) / g.band : 0;
    const int c = progress * q / 200;
    return {!rows, q / 2 - c, 2 * c, q};
}

} // namespace

Region RectangleSlideRegion(int style, const FrameGeometry& g, int progress)
{
    assert(IsRectangleSlideStyle(style) && "RectangleSlideRegion: not a style of 145..148");
    RegionBuilder builder;
    AddSlats(builder, RectangleSlideStripes(style, g, progress), g.w, g.h);
    AddSlats(builder, BlindSlats(style + kBlindOffset, g, progress), g.w, g.h);
    return builder.Build();
}

} // namespace vantro
