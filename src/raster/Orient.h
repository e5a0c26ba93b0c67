#pragma once

#include "raster/Bitmap.h"
#include "raster/Rect.h"

namespace vantro {

// How a camera says its photo must be turned to stand upright, numbered as
// the photo's orientation tag numbers it: 1 upright, 2 mirrored left to
// right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored about the
// main diagonal, 6 to be turned a quarter clockwise, 7 mirrored about the
// other diagonal, 8 to be turned a quarter anticlockwise.
constexpr bool IsTurningOrientation(int orientation)
{
    return orientation >= 2 && orientation <= 8;
}

// Orientations 5 to 8 swap width and height.
constexpr bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The pixels of `area` of source, turned upright as `orientation` says. An
// orientation outside 2..8 gives a plain copy of the area.
Bitmap Orient(const Bitmap& source, const Rect& area, int orientation);

} // namespace vantro
