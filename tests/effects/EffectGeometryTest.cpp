/*
 * Checks MulDiv, which multiplies a by b and divides by c, rounding to the nearest with halves
 * away from zero and giving -1 for a zero divisor or the out-of-range cases listed. It also checks
 * EffectGeometry, which turns a picture rectangle, a step and a progress percentage into a frame
 * geometry. Each geometry case can be traced through MulDiv. The leading extent is progress
 * percent of the longer side, the other side scales that rounded value by the aspect, and band is
 * the longer side times step over 90.
 */
#include "effects/EffectGeometry.h"
#include "effects/MulDiv.h"

#include <gtest/gtest.h>

#include <climits>

namespace vantro {
namespace {

struct MulDivCase
{
    int a, b, c, expected;
};

TEST(MulDivTest, RoundsToNearestWithHalvesAwayFromZero)
{
    // Each row is a, b, c and the expected result; the first three rows are the sums behind 640 x
    // 480 at step 4 and progress 30: 192, then 192 * 480 / 640 = 144, then 2560 / 90 = 28.
    const MulDivCase cases[] = {
        // plain
        {640, 30, 100, 192},
        {192, 480, 640, 144},
        {640, 4, 90, 28},
        // halves round away from zero, on both sides of it
        {5, 1, 2, 3},
        {3, 1, 2, 2},
        {1, 1, 2, 1},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, 2, 3},
        {-5, 1, -2, 3},
        // other fractions round to the nearest
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {-1, 1, 3, 0},
        {0, 7, -3, 0},
        {7, 0, 5, 0},
        // the product needs 64 bits, the quotient does not
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN, 1, 2, INT_MIN / 2},
        {INT_MAX, 2, 2, INT_MAX},
        // a quotient outside int, or a zero divisor: -1
        {INT_MIN, 1, 1, -1},
        {INT_MIN, -1, 1, -1},
        {100000, 100000, 3, -1},
        {7, 9, 0, -1},
        {0, 0, 0, -1},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

struct GeometryCase
{
    Rect rect;
    int step, progress;
    FrameGeometry expected;
};

TEST(EffectGeometryTest, LongerSideLeads)
{
    // Expected values are width, height, dx, dy and band in that order. For example, 45 x 10 at P
    // 50 gives dx 23 from 22.5, then dy MulDiv(23, 10, 45) = 5 from 5.11, and band MulDiv(45, 1,
    // 90) = 1 from 0.5.
    const GeometryCase cases[] = {
        {{0, 0, 640, 480}, 4, 30, {640, 480, 192, 144, 28}},
        {{0, 0, 480, 640}, 4, 30, {480, 640, 144, 192, 28}}, // from the height
        {{0, 0, 300, 300}, 7, 33, {300, 300, 99, 99, 23}},   // square: landscape branch
        {{0, 0, 640, 480}, 4, 0, {640, 480, 0, 0, 28}},
        {{0, 0, 640, 480}, 4, 100, {640, 480, 640, 480, 28}},
        {{0, 0, 1, 1}, 1, 100, {1, 1, 1, 1, 0}}, // band 0 below 45
        {{0, 0, 11, 4}, 4, 100, {11, 4, 11, 4, 0}},
        {{10, 20, 650, 500}, 4, 30, {640, 480, 192, 144, 28}}, // only the size counts
        {{0, 0, 45, 10}, 1, 50, {45, 10, 23, 5, 1}},           // 22.5 and 5.11 rounded
    };
    for (const GeometryCase& c : cases)
        EXPECT_EQ(EffectGeometry(c.rect, c.step, c.progress), c.expected)
            << c.rect.right << "x" << c.rect.bottom << " P " << c.progress;
}

TEST(EffectGeometryTest, EndsReachTheWholePictureForEveryShape)
{
    // Odd widths and every second height from 1 to 40 show that progress 100 yields exactly the
    // picture size and progress 0 yields zero, whichever side leads and however the derived side
    // rounds.
    for (int w = 1; w <= 40; w += 3)
        for (int h = 1; h <= 40; h += 2) {
            const FrameGeometry end = EffectGeometry(Rect::FromSize(w, h), 4, 100);
            EXPECT_EQ(end.dx, w);
            EXPECT_EQ(end.dy, h);
            const FrameGeometry start = EffectGeometry(Rect::FromSize(w, h), 4, 0);
            EXPECT_EQ(start.dx, 0);
            EXPECT_EQ(start.dy, 0);
        }
}

} // namespace
} // namespace vantro
