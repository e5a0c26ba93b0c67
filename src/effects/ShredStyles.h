#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Region.h"

namespace vantro {

constexpr int kRectangularShredStyle = 142;

// The region of style 142: a grid of (g + 1) x (g + 1) rectangles, g = band / 2
// (band itself when it is 1), centred on the grid points m * (W / g),
// n * (H / g), each 2 * (dx / band) wide and 2 * (dy / band) high. Empty when
// band is 0.
Region RectangularShredRegion(const FrameGeometry& g);

} // namespace vantro
