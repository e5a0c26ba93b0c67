/*
 * Copies an area of a 3-byte-per-pixel bitmap into a new bitmap, turned upright by an orientation
 * tag. For each result row, a switch picks where that row starts in the source and the byte step
 * between its pixels: ±3 along a source row, or ±pitch along a source column. It then copies three
 * bytes per pixel.
 */
#include "raster/Orient.h"

#include <cstddef>
#include <cstring>

namespace vantro {

Bitmap Orient(const Bitmap& source, const Rect& area, int orientation)
{
    const int w = area.Width(), h = area.Height();
    // An empty or inverted area gives an empty bitmap before any source pointer is formed.
    if (w <= 0 || h <= 0)
        return Bitmap();
    const bool swap = SwapsSides(orientation);
    Bitmap upright(swap ? h : w, swap ? w : h);
    const std::ptrdiff_t pitch = source.Pitch();
    const std::uint8_t* const origin = source.Row(area.top) + std::ptrdiff_t(area.left) * 3;
    // Where each upright row starts in the source and how far the next pixel
    // of that row lies from the one before (in bytes).
    for (int y = 0; y < upright.Height(); ++y) {
        const std::uint8_t* from = nullptr;
        std::ptrdiff_t step = 0;
        switch (orientation) {
        case 2:
            from = origin + y * pitch + std::ptrdiff_t(w - 1) * 3, step = -3;
            break;
        case 3:
            from = origin + (h - 1 - y) * pitch + std::ptrdiff_t(w - 1) * 3, step = -3;
            break;
        case 4:
            from = origin + (h - 1 - y) * pitch, step = 3;
            break;
        case 5:
            from = origin + std::ptrdiff_t(y) * 3, step = pitch;
            break;
        case 6:
            // Row y is source column y read from the bottom up, so result (x, y) is source (y,
            // h-1-x): for a 4x3 area, result (0, 0) is source (0, 2).
            from = origin + (h - 1) * pitch + std::ptrdiff_t(y) * 3, step = -pitch;
            break;
        case 7:
            from = origin + (h - 1) * pitch + std::ptrdiff_t(w - 1 - y) * 3, step = -pitch;
            break;
        case 8:
            from = origin + std::ptrdiff_t(w - 1 - y) * 3, step = pitch;
            break;
        default:
            std::memcpy(upright.Row(y), origin + y * pitch, std::size_t(w) * 3);
            continue;
        }
        std::uint8_t* to = upright.Row(y);
        for (int x = 0; x < upright.Width(); ++x, to += 3, from += step) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    return upright;
}

} // namespace vantro
