#pragma once

// A test picture that shows any misplaced pixel.

#include "raster/Bitmap.h"
#include "raster/Color.h"

#include <cstdint>

namespace vantro::test {

// A picture whose every pixel differs from its neighbours, so that any
// misplaced or rescaled pixel shows.
inline Bitmap PatternBitmap(int width, int height, int seed = 0)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y,
                       MakeColor(std::uint8_t(x * 13 + seed), std::uint8_t(y * 29 + seed),
                                 std::uint8_t(seed * 41 + 7)));
    return b;
}

} // namespace vantro::test
