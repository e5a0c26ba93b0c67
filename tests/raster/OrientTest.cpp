/*
 * Checks Orient, which copies an area of a bitmap into a new bitmap turned upright by an
 * orientation tag. A source with a distinct colour at every pixel is cut by an area offset inside
 * it. For each tag, a lambda names the area-relative source pixel that must land on each upright
 * pixel, and SwapsSides decides whether the result is height by width. Tags 0 and 9 must give the
 * area unturned, and a zero-width area must give an empty bitmap.
 */
#include "raster/Orient.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantro {
namespace {

// Every pixel of the source different, inside a larger bitmap so that the
// area's offset and the row padding count.
Bitmap Numbered(int width, int height)
{
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, Color(0x010203 * (1 + x + y * width)));
    return b;
}

TEST(Orient, TurnsEachOrientationAsItsTagSays)
{
    const Bitmap source = Numbered(9, 7);
    const Rect area{2, 1, 7, 4}; // 5 x 3
    const int w = 5, h = 3;
    // Which source pixel (relative to the area) lands on upright (x, y).
    using Map = std::function<std::pair<int, int>(int, int)>;
    const std::pair<int, Map> cases[] = {
        {1,
         [](int x, int y) {
             return std::pair{x, y};
         }},
        {2,
         [&](int x, int y) {
             return std::pair{w - 1 - x, y};
         }},
        {3,
         [&](int x, int y) {
             return std::pair{w - 1 - x, h - 1 - y};
         }},
        {4,
         [&](int x, int y) {
             return std::pair{x, h - 1 - y};
         }},
        {5,
         [](int x, int y) {
             return std::pair{y, x};
         }},
        {6,
         [&](int x, int y) {
             // Tag 6 turns the 5 x 3 area into 3 x 5: upright (0,0) takes area pixel (0,2), the
             // area's bottom-left corner.
             return std::pair{y, h - 1 - x};
         }},
        {7,
         [&](int x, int y) {
             return std::pair{w - 1 - y, h - 1 - x};
         }},
        {8,
         [&](int x, int y) {
             return std::pair{w - 1 - y, x};
         }},
        {0,
         [](int x, int y) {
             return std::pair{x, y};
         }},
        {9,
         [](int x, int y) {
             return std::pair{x, y};
         }},
    };
    for (const auto& [orientation, map] : cases) {
        SCOPED_TRACE(orientation);
        const Bitmap upright = Orient(source, area, orientation);
        ASSERT_EQ(upright.Width(), SwapsSides(orientation) ? h : w);
        ASSERT_EQ(upright.Height(), SwapsSides(orientation) ? w : h);
        for (int y = 0; y < upright.Height(); ++y)
            for (int x = 0; x < upright.Width(); ++x) {
                const auto [sx, sy] = map(x, y);
                ASSERT_EQ(upright.Pixel(x, y), source.Pixel(area.left + sx, area.top + sy)) << x << "," << y;
            }
    }
}

TEST(Orient, AnEmptyAreaGivesAnEmptyBitmap)
{
    // Left and right are both 2, so the area has no width, although tag 6 would swap sides.
    EXPECT_TRUE(Orient(Numbered(4, 4), Rect{2, 2, 2, 4}, 6).IsEmpty());
}

} // namespace
} // namespace vantro
