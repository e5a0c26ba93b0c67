#pragma once

#include "raster/Bitmap.h"

#include <cstdint>
#include <random>

namespace vantro::test {

// A bitmap of random bytes: every pixel differs from its neighbours, so a copy
// from a wrong place or a pixel left out shows.
inline Bitmap NoiseBitmap(int width, int height, unsigned seed)
{
    std::mt19937 generator(seed);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * Bitmap::kBytesPerPixel; ++x)
            bitmap.Row(y)[x] = std::uint8_t(generator());
    return bitmap;
}

} // namespace vantro::test
