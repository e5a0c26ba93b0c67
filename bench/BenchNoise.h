#pragma once

#include "raster/Bitmap.h"

#include <cstdint>

namespace bench {

// Pixels no two neighbours of which are alike (a quick xorshift: making 4K
// pictures must not cost more than measuring them).
inline vantro::Bitmap Noise(int width, int height, std::uint64_t seed)
{
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    vantro::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.Row(y);
        for (int i = 0; i < width * vantro::Bitmap::kBytesPerPixel; ++i) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            row[i] = std::uint8_t(state);
        }
    }
    return bitmap;
}

} // namespace bench
