/*
 * Tests the blends, turns and fills of RasterOps against brute-force references worked out pixel
 * by pixel or byte by byte. Every bitmap comes from a seeded generator, so a failing round
 * repeats. A blend byte must equal the truncated sum old * (100 - percent) / 100 + new * percent /
 * 100. A turn must match ReferenceRotate. Each Frames variant must equal drawing the old frame at
 * the origin and then doing the single operation. Each Wide variant must equal the ordinary result
 * widened by WidenPixels, with words outside its range left as they were.
 */
#include "raster/RasterOps.h"

#include "raster/PixelConvert.h"

#include "RasterCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace vantro {
namespace {

using test::Uniform;

// Percent 37, old 200 and new 100 give 200 * 63 / 100 = 126 plus 100 * 37 / 100 = 37, so 163.
TEST(BlendBitmaps, EveryByteFollowsTheTruncatedSum)
{
    std::mt19937 rng(1);
    for (int percent = 0; percent <= 100; ++percent) {
        // Sizes differ now and then: only the part both share is blended.
        const Bitmap picture = test::RandomBitmap(rng, Uniform(rng, 1, 13), Uniform(rng, 1, 9));
        Bitmap screen = test::RandomBitmap(rng, Uniform(rng, 1, 13), Uniform(rng, 1, 9));
        // The expected bitmap starts as a copy, so bytes outside the shared part stay as the
        // screen had them.
        Bitmap expected = screen.Clone();
        for (int y = 0; y < std::min(screen.Height(), picture.Height()); ++y)
            for (int i = 0; i < 3 * std::min(screen.Width(), picture.Width()); ++i) {
                const int o = expected.Row(y)[i], n = picture.Row(y)[i];
                expected.Row(y)[i] = std::uint8_t(o * (100 - percent) / 100 + n * percent / 100);
            }
        BlendBitmaps(screen, picture, percent);
        ASSERT_TRUE(screen == expected) << "percent " << percent;
    }
}

TEST(BlendBitmaps, EveryPairOfBytesAtEveryPercent)
{
    // Blue runs over every (old, new) pair of byte values.
    Bitmap old(256, 256), picture(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The other two channels vary as well, so all three bytes of a pixel meet different
            // pairs.
            old.SetPixel(x, y, MakeColor(std::uint8_t(x ^ y), std::uint8_t(y), std::uint8_t(x)));
            picture.SetPixel(x, y, MakeColor(std::uint8_t(x + y), std::uint8_t(x), std::uint8_t(y)));
        }
    for (int percent = 0; percent <= 100; ++percent) {
        Bitmap screen = old.Clone();
        BlendBitmaps(screen, picture, percent);
        for (int y = 0; y < 256; ++y)
            for (int i = 0; i < 3 * 256; ++i) {
                const int o = old.Row(y)[i], n = picture.Row(y)[i];
                ASSERT_EQ(screen.Row(y)[i], o * (100 - percent) / 100 + n * percent / 100)
                    << "old " << o << " new " << n << " percent " << percent;
            }
    }
}

TEST(BlendBitmaps, QuotientsTruncateSeparately)
{
    // 255 at 50 %: 127 + 127 = 254, where one rounding would give 255.
    Bitmap screen(1, 1, kWhite);
    const Bitmap picture(1, 1, kWhite);
    BlendBitmaps(screen, picture, 50);
    EXPECT_EQ(screen.Pixel(0, 0), MakeColor(254, 254, 254));
}

// The turn, pixel by pixel, straight from its formula.
void ReferenceRotate(Bitmap& screen, const Bitmap& picture, int pivotX, int pivotY, double angle)
{
    // For each pixel of the shared part, its offset from the pivot is turned by the angle and
    // rounded with nearbyint. With pivot (0,0) and a quarter turn, pixel (2,0) reads picture pixel
    // (0,2).
    const double c = std::cos(angle), s = std::sin(angle);
    for (int y = 0; y < std::min(screen.Height(), picture.Height()); ++y)
        for (int x = 0; x < std::min(screen.Width(), picture.Width()); ++x) {
            const int ox = x - pivotX, oy = y - pivotY;
            const int sx = pivotX + int(std::nearbyint(ox * c - oy * s));
            const int sy = pivotY + int(std::nearbyint(ox * s + oy * c));
            // A source outside the picture leaves the screen's own pixel in place.
            if (picture.Bounds().Contains(sx, sy))
                screen.SetPixel(x, y, picture.Pixel(sx, sy));
        }
}

// The turn of picture over a copy of `before` against the formula over
// another copy.
bool TurnsAsTheFormula(const Bitmap& before, const Bitmap& picture, int pivotX, int pivotY, double angle)
{
    // Both copies start equal, so any pixel the turn leaves alone must match as well.
    Bitmap screen = before.Clone(), expected = before.Clone();
    ReferenceRotate(expected, picture, pivotX, pivotY, angle);
    RotateBitmap(screen, picture, pivotX, pivotY, angle);
    return screen == expected;
}

TEST(BlendFrames, EqualsTheOldFrameThenTheBlend)
{
    // One size (rows of 16-, 32-byte blocks and a tail), other sizes, and
    // the screen as its own old frame.
    std::mt19937 rng(5);
    for (const int percent : {0, 1, 37, 50, 99, 100})
        for (const int width : {1, 5, 11, 21, 40}) {
            const Bitmap old = test::RandomBitmap(rng, width, 3), picture = test::RandomBitmap(rng, width, 3);
            // The other frame differs from the screen in size, so the old frame need not line up
            // with the screen.
            const Bitmap other = test::RandomBitmap(rng, width + 2, 2);
            const Bitmap before = test::RandomBitmap(rng, width, 3);
            for (const Bitmap* from : {&old, &other}) {
                Bitmap expected = before.Clone(), got = before.Clone();
                Draw(expected, 0, 0, *from);
                BlendBitmaps(expected, picture, percent);
                BlendFrames(got, *from, picture, percent);
                EXPECT_TRUE(got == expected) << "width " << width << " at " << percent;
            }
            Bitmap screen = before.Clone(), expected = before.Clone();
            BlendBitmaps(expected, picture, percent);
            // The screen is passed as its own old frame, so drawing it changes nothing and only
            // the blend remains.
            BlendFrames(screen, screen, picture, percent);
            EXPECT_TRUE(screen == expected) << "onto itself, width " << width << " at " << percent;
        }
}

TEST(BlendFrameRowWide, IsTheBlendedFrameWidened)
{
    // Row pieces that start anywhere and run across the pieces the blend is
    // made in, at the ends of the fade and in between.
    std::mt19937 rng(11);
    const int width = 1100;
    const Bitmap old = test::RandomBitmap(rng, width, 2), picture = test::RandomBitmap(rng, width, 2);
    for (const int percent : {0, 1, 37, 99, 100}) {
        Bitmap frame(width, 2);
        BlendFrames(frame, old, picture, percent);
        for (const auto& [left, count] :
             {std::pair{0, width}, std::pair{3, 1}, std::pair{511, 514}, std::pair{1099, 1}}) {
            // One word more than count stays at its mark in both vectors, so a write past the
            // piece shows.
            std::vector<std::uint32_t> got(std::size_t(count) + 1, 0xDEADBEEF), expected(got);
            BlendFrameRowWide(old, picture, percent, 1, left, count, got.data());
            // Row 1 of the blended frame, starting left pixels in at three bytes each.
            WidenPixels(frame.Row(1) + 3 * left, expected.data(), count);
            EXPECT_EQ(got, expected) << percent << "% from " << left << ", " << count << " pixels";
        }
    }
}

TEST(RotateBitmap, MatchesTheFormulaForThePivotStyles)
{
    std::mt19937 rng(3);
    const int w = 61, h = 37;
    const Bitmap picture = test::RandomBitmap(rng, w, h);
    const Bitmap old = test::RandomBitmap(rng, w, h);
    const Point pivots[] = {{-1, -1}, {-1, h}, {w, -1}, {w, h}};
    for (const Point pivot : pivots)
        for (int progress = 0; progress <= 100; ++progress) {
            // Progress 0 gives a quarter turn, 50 gives pi / 4 and 100 gives none, with pivots
            // just outside each corner.
            const double angle = (100 - progress) * std::numbers::pi / 200;
            ASSERT_TRUE(TurnsAsTheFormula(old, picture, pivot.x, pivot.y, angle))
                << pivot.x << "," << pivot.y << " P " << progress;
        }
}

TEST(RotateBitmap, MatchesTheFormulaForAnyPivotAndAngle)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> turn(-7.0, 7.0);
    for (int round = 0; round < 400; ++round) {
        const Bitmap picture = test::RandomBitmap(rng, Uniform(rng, 1, 40), Uniform(rng, 1, 30));
        const Bitmap screen = test::RandomBitmap(rng, Uniform(rng, 1, 40), Uniform(rng, 1, 30));
        // Pivots may lie well outside either bitmap, and the screen and picture sizes differ.
        const int pivotX = Uniform(rng, -30, 60), pivotY = Uniform(rng, -30, 50);
        // Whole quarter turns too, where sin or cos is (nearly) zero.
        const double angle = round % 4 == 0 ? (round / 4 % 9 - 4) * std::numbers::pi / 2 : turn(rng);
        // Every fourth round uses a whole number of quarter turns: round 0 gives -2 pi, round 4
        // gives -3 pi / 2 and round 32 gives 2 pi.
        ASSERT_TRUE(TurnsAsTheFormula(screen, picture, pivotX, pivotY, angle)) << "round " << round;
    }
}

TEST(RotateBitmap, MatchesTheFormulaOnAPictureLargerThanTheCaches)
{
    // A picture of more than 16 MB is read ahead tile by tile; a small
    // screen keeps the check quick while its samples come from all over the
    // picture.
    const int w = 2900, h = 2000;
    // At three bytes per pixel, the picture takes 2900 * 2000 * 3, about 17.4 MB.
    Bitmap picture(w, h);
    std::uint32_t state = 7;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < 3 * w; ++i)
            picture.Row(y)[i] = std::uint8_t((state = state * 1664525u + 1013904223u) >> 24);
    std::mt19937 rng(15);
    // Two screen sizes, three pivots and four angles give 24 checks.
    for (const Point size : {Point{300, 170}, Point{130, 260}})
        for (const Point pivot : {Point{-1, -1}, Point{150, 900}, Point{w, h}})
            for (const double angle : {0.1, 0.7, 1.2, 2.5}) {
                const Bitmap before = test::RandomBitmap(rng, size.x, size.y);
                ASSERT_TRUE(TurnsAsTheFormula(before, picture, pivot.x, pivot.y, angle))
                    << pivot.x << "," << pivot.y << " at " << angle;
            }
}

TEST(RotateFrames, EqualsTheOldFrameThenTheTurn)
{
    // Bitmaps of one size (the one pass) and of other sizes (two steps),
    // over a screen of noise that must not show anywhere.
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> turn(-7.0, 7.0);
    for (int round = 0; round < 300; ++round) {
        const int w = Uniform(rng, 1, 90), h = Uniform(rng, 1, 40);
        // In every fifth round the old frame is three wider and the picture two taller than the
        // screen.
        const bool oneSize = round % 5 != 0;
        const Bitmap old = test::RandomBitmap(rng, oneSize ? w : w + 3, h);
        const Bitmap picture = test::RandomBitmap(rng, w, oneSize ? h : h + 2);
        const Bitmap before = test::RandomBitmap(rng, w, h);
        const int pivotX = Uniform(rng, -w, 2 * w), pivotY = Uniform(rng, -h, 2 * h);
        const double angle = turn(rng);
        Bitmap expected = before.Clone(), got = before.Clone();
        Draw(expected, 0, 0, old);
        RotateBitmap(expected, picture, pivotX, pivotY, angle);
        RotateFrames(got, old, picture, pivotX, pivotY, angle);
        ASSERT_TRUE(got == expected) << "round " << round;
    }
}

// Area of frame widened into rows of pitch words, the words outside area
// left at a mark.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;
// An empty area still gets one row of pitch words, all left at the mark. With width 5 and pitch 8,
// row 1 starts at word 8 and words 5 to 7 stay marked.
std::vector<std::uint32_t> WidenedArea(const Bitmap& frame, const Rect& area, int pitch)
{
    std::vector<std::uint32_t> words(std::size_t(pitch) * std::size_t(std::max(area.Height(), 1)),
                                     kUntouched);
    for (int y = area.top; y < area.bottom; ++y)
        WidenPixels(frame.Row(y) + 3 * area.left,
                    words.data() + std::size_t(y - area.top) * std::size_t(pitch), area.Width());
    return words;
}

TEST(RotateFramesWide, IsTheTurnedFrameWidened)
{
    // Any area of the frame, the whole of it, a row, a column or nothing, on
    // small bitmaps and on a picture larger than the caches, which is read
    // ahead tile by tile.
    std::mt19937 rng(16);
    std::uniform_real_distribution<double> turn(-7.0, 7.0);
    const Bitmap largeOld = test::RandomBitmap(rng, 2900, 2000),
                 largePicture = test::RandomBitmap(rng, 2900, 2000);
    for (int round = 0; round < 300; ++round) {
        // Rounds 0, 50 and so on up to 250 use the shared large bitmaps; the others use small
        // random ones.
        const bool large = round % 50 == 0;
        const int w = large ? 2900 : Uniform(rng, 1, 90), h = large ? 2000 : Uniform(rng, 1, 40);
        // Large rounds leave these empty and read the shared bitmaps through o and p.
        const Bitmap old = large ? Bitmap() : test::RandomBitmap(rng, w, h);
        const Bitmap picture = large ? Bitmap() : test::RandomBitmap(rng, w, h);
        const Bitmap& o = large ? largeOld : old;
        const Bitmap& p = large ? largePicture : picture;
        const int pivotX = Uniform(rng, -w, 2 * w), pivotY = Uniform(rng, -h, 2 * h);
        const double angle = round % 4 == 0 ? (round / 4 % 9 - 4) * std::numbers::pi / 2 : turn(rng);
        const int left = Uniform(rng, 0, w - 1), top = Uniform(rng, 0, h - 1);
        // The areas are the whole frame, a random piece that may be empty because right or bottom
        // can equal left or top, one column and one row.
        const Rect areas[] = {{0, 0, w, h},
                              {left, top, Uniform(rng, left, std::min(w, left + 400)),
                               Uniform(rng, top, std::min(h, top + 300))},
                              {left, 0, left + 1, h},
                              {0, top, w, top + 1}};
        Bitmap frame(w, h);
        RotateFrames(frame, o, p, pivotX, pivotY, angle);
        for (const Rect& area : areas) {
            const int pitch = area.Width() + 3;
            // The output starts fully marked, the same size as the reference, so words
            // RotateFramesWide should skip must keep the mark.
            std::vector<std::uint32_t> got(WidenedArea(frame, area, pitch).size(), kUntouched);
            RotateFramesWide(o, p, pivotX, pivotY, angle, area, got.data(), pitch);
            ASSERT_EQ(got, WidenedArea(frame, area, pitch))
                << "round " << round << ", area " << area.left << "," << area.top << " " << area.Width()
                << "x" << area.Height();
        }
    }
}

TEST(RotateBitmap, MatchesTheFormulaAcrossManyTiles)
{
    // Wider and taller than one tile of the steep turns, and long rows for
    // the nearly level ones: every angle of a pivot transition, in steps.
    std::mt19937 rng(14);
    const int w = 203, h = 77;
    const Bitmap picture = test::RandomBitmap(rng, w, h);
    const Bitmap old = test::RandomBitmap(rng, w + 5, h - 3);
    const Point pivots[] = {{-1, -1}, {w, h}, {70, 20}};
    for (const Point pivot : pivots)
        for (int progress = 1; progress < 100; progress += 7) {
            const double angle = (100 - progress) * std::numbers::pi / 200;
            ASSERT_TRUE(TurnsAsTheFormula(old, picture, pivot.x, pivot.y, angle))
                << pivot.x << "," << pivot.y << " P " << progress;
        }
}

TEST(RotateBitmap, NoTurnIsACopy)
{
    std::mt19937 rng(12);
    const Bitmap picture = test::RandomBitmap(rng, 16, 12);
    Bitmap screen(16, 12);
    // At angle 0, cos is 1 and sin is 0, so each pixel reads itself and the screen must become the
    // picture whatever the pivot.
    RotateBitmap(screen, picture, -1, 12, 0.0);
    EXPECT_TRUE(screen == picture);
}

TEST(FillRect, FillsTheClippedRectangleOnly)
{
    std::mt19937 rng(2);
    for (int round = 0; round < 300; ++round) {
        Bitmap b = test::RandomBitmap(rng, Uniform(rng, 1, 15), Uniform(rng, 1, 11));
        const int l = Uniform(rng, -5, 18), t = Uniform(rng, -5, 14);
        // Rectangles can have right or bottom up to 2 less than left or top, or can run past the
        // bitmap. The reference only asks r.Contains for the bitmap's own pixels.
        const Rect r{l, t, l + Uniform(rng, -2, 20), t + Uniform(rng, -2, 16)};
        const Color c = MakeColor(std::uint8_t(Uniform(rng, 0, 255)), std::uint8_t(Uniform(rng, 0, 255)),
                                  std::uint8_t(Uniform(rng, 0, 255)));
        Bitmap expected = b.Clone();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (r.Contains(x, y))
                    expected.SetPixel(x, y, c);
        FillRect(b, r, c);
        ASSERT_TRUE(b == expected) << "round " << round;
    }
}

TEST(FillPattern, TilesAlignToTheOrigin)
{
    std::mt19937 rng(6);
    for (int round = 0; round < 500; ++round) {
        const Bitmap pattern = test::RandomBitmap(rng, Uniform(rng, 1, 9), Uniform(rng, 1, 7));
        Bitmap b = test::RandomBitmap(rng, Uniform(rng, 1, 30), Uniform(rng, 1, 20));
        const int l = Uniform(rng, -5, 30), t = Uniform(rng, -5, 20);
        const Rect r{l, t, l + Uniform(rng, -2, 32), t + Uniform(rng, -2, 22)};
        const int ox = Uniform(rng, -20, 20), oy = Uniform(rng, -20, 20);
        // Gives a remainder in [0, m) for negative a too: mod(-3, 4) = ((-3 % 4) + 4) % 4 = 1.
        const auto mod = [](int a, int m) { return ((a % m) + m) % m; };
        Bitmap expected = b.Clone();
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (r.Contains(x, y))
                    expected.SetPixel(
                        x, y, pattern.Pixel(mod(x - ox, pattern.Width()), mod(y - oy, pattern.Height())));
        FillPattern(b, r, pattern, ox, oy);
        ASSERT_TRUE(b == expected) << "round " << round;
    }
}

} // namespace
} // namespace vantro
