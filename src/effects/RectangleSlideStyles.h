#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Region.h"

namespace vantro {

constexpr int kFirstRectangleSlideStyle = 145;
constexpr int kLastRectangleSlideStyle = 148;
constexpr bool IsRectangleSlideStyle(int style)
{
    return style >= kFirstRectangleSlideStyle && style <= kLastRectangleSlideStyle;
}

// The region of style 145..148: stripes that grow about their centre lines,
// full-width rows (145, 146) or full-height columns (147, 148), and the slats
// of the uneven blind 138..141 in the same position of its family.
Region RectangleSlideRegion(int style, const FrameGeometry& g, int progress);

} // namespace vantro
