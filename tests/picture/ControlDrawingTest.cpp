// The drawing helpers of the transition control: fitting a rectangle into
// another, tiling, and mapping the shown picture into the client area.

#include "picture/ControlDrawing.h"
#include "raster/RasterOps.h"
#include "support/PatternBitmap.h"

#include <gtest/gtest.h>

#include <random>

namespace vantro {
namespace {

using test::PatternBitmap;

constexpr Color kFill = MakeColor(10, 20, 30);

TEST(ControlDrawingTest, FitRectTable)
{
    const struct
    {
        Rect inner, outer, fitted;
    } cases[] = {
        {{0, 0, 4, 3}, {0, 0, 8, 8}, {0, 1, 8, 7}},           {{0, 0, 4, 4}, {0, 0, 8, 4}, {2, 0, 6, 4}},
        {{0, 0, 2, 1}, {0, 0, 4, 2}, {0, 0, 4, 2}},           // same shape: the height branch
        {{-3, -3, 2, 7}, {10, 20, 20, 25}, {13, 20, 16, 25}}, // 2.5 rounds away from zero
        {{0, 0, 1, 1}, {0, 0, 5, 3}, {1, 0, 4, 3}},           // scales up
        {{0, 0, 3, 7}, {0, 0, 10, 10}, {3, 0, 7, 10}},        {{0, 0, 7, 3}, {0, 0, 10, 10}, {0, 3, 10, 7}},
        {{0, 0, 0, 5}, {2, 3, 10, 10}, {2, 3, 2, 3}}, // nothing to fit
    };
    for (const auto& k : cases)
        EXPECT_EQ(FitRect(k.inner, k.outer), k.fitted)
            << k.inner.left << "," << k.inner.top << "," << k.inner.right << "," << k.inner.bottom;
}

TEST(ControlDrawingTest, TileDrawMatchesCopiesPlacedOneByOne)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const int gw = 1 + int(random() % 5), gh = 1 + int(random() % 5);
        const Bitmap graphic = PatternBitmap(gw, gh, round);
        const int l = int(random() % 9) - 3, t = int(random() % 9) - 3;
        const Rect r{l, t, l + int(random() % 14) - 2, t + int(random() % 14) - 2};
        Bitmap got(12, 10, kFill);
        TileDraw(got, r, graphic);
        Bitmap expected(12, 10, kFill);
        if (!graphic.IsEmpty())
            for (int i = 0; i <= r.Height() / gh; ++i)
                for (int j = 0; j <= r.Width() / gw; ++j)
                    Draw(expected, r.left + j * gw, r.top + i * gh, graphic);
        ASSERT_TRUE(got == expected) << "round " << round;
    }
}

TEST(ControlDrawingTest, PictureToClientTable)
{
    const Rect client{0, 0, 40, 30};
    const struct
    {
        Rect r, pictureRect;
        bool stretch, fine, center;
        Rect mapped;
    } cases[] = {
        // Plain: clipped to the picture.
        {{5, 2, 30, 8}, {0, 0, 20, 10}, false, false, false, {5, 2, 20, 8}},
        // Centred: moved by the picture's corner, then clipped to it.
        {{0, 0, 20, 10}, {10, 10, 30, 20}, false, false, true, {10, 10, 30, 20}},
        {{5, 5, 25, 15}, {-5, -5, 45, 35}, false, false, true, {0, 0, 20, 10}},
        // Stretched over the client: 20 x 10 -> 40 x 30.
        {{5, 3, 10, 7}, {0, 0, 20, 10}, true, false, false, {10, 9, 20, 21}},
        // Rounded (MulDiv): 3 * 40 / 7 = 17.14, 5 * 40 / 7 = 28.57.
        {{3, 0, 5, 7}, {0, 0, 7, 7}, true, false, false, {17, 0, 29, 30}},
        // Stretch fine: 20 x 10 fits as (0, 5, 40, 25).
        {{5, 3, 10, 7}, {0, 0, 20, 10}, true, true, false, {10, 11, 20, 19}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(PictureToClient(k.r, k.pictureRect, client, k.stretch, k.fine, k.center), k.mapped)
            << k.r.left << "," << k.r.top << " stretch " << k.stretch << " fine " << k.fine;
}

} // namespace
} // namespace vantro
