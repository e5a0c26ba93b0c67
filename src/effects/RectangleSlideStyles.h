#pragma once

#include "effects/BlindStyles.h"
#include "effects/EffectGeometry.h"
#include "raster/Region.h"

namespace vantro {

constexpr int kFirstRectangleSlideStyle = 145;
constexpr int kLastRectangleSlideStyle = 148;
constexpr bool IsRectangleSlideStyle(int style)
{
    return style >= kFirstRectangleSlideStyle && style <= kLastRectangleSlideStyle;
}

// The stripes of style 145..148 alone: full-width rows (145, 146) or
// full-height columns (147, 148) with the period q = H / band or W / band,
// each 2c thick, c = progress * q / 200, centred on q / 2 + k * q. None when
// band or q is 0.
Slats RectangleSlideStripes(int style, const FrameGeometry& g, int progress);

// The region of style 145..148: its stripes and the slats of the uneven
// blind 138..141 in the same position of its family.
Region RectangleSlideRegion(int style, const FrameGeometry& g, int progress);

} // namespace vantro
