#include "raster/RasterOps.h"

#include "RasterCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace vantro {
namespace {

using test::Uniform;

// The stretch rule evaluated pixel by pixel, reading from `from` (a clone of
// the source when testing a copy of a bitmap onto itself) and writing into
// `into`, limited to clip when one is given.
void ReferenceStretch(Bitmap& into, const Rect& r, const Bitmap& from, const Rect& s, bool mirrorH,
                      bool mirrorV, const Region* clip = nullptr)
{
    const std::int64_t rw = r.Width(), rh = r.Height(), sw = s.Width(), sh = s.Height();
    if (rw <= 0 || rh <= 0 || sw <= 0 || sh <= 0)
        return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (!into.Bounds().Contains(x, y) || (clip && !clip->Contains(x, y)))
                continue;
            const std::int64_t kx = ((2 * (x - r.left) + 1) * sw) / (2 * rw);
            const std::int64_t ky = ((2 * (y - r.top) + 1) * sh) / (2 * rh);
            const int sx = int(mirrorH ? s.right - 1 - kx : s.left + kx);
            const int sy = int(mirrorV ? s.bottom - 1 - ky : s.top + ky);
            if (from.Bounds().Contains(sx, sy))
                into.SetPixel(x, y, from.Pixel(sx, sy));
        }
}

// Rectangles from well outside to well inside a bitmap of that size:
// shrinking, enlarging, empty and inverted ones included.
Rect RandomRect(std::mt19937& rng, int w, int h)
{
    const int l = Uniform(rng, -w / 2 - 3, w + 2), t = Uniform(rng, -h / 2 - 3, h + 2);
    return {l, t, l + Uniform(rng, -2, 2 * w), t + Uniform(rng, -2, 2 * h)};
}

TEST(StretchCopy, MatchesTheRuleBetweenBitmaps)
{
    std::mt19937 rng(42);
    for (int round = 0; round < 3000; ++round) {
        // Every fourth round wide and low: long rows in many pieces of the
        // row copy, at every scale from shrinking to enlarging.
        const bool wide = round % 4 == 0;
        const Bitmap src =
            test::RandomBitmap(rng, Uniform(rng, 1, wide ? 150 : 19), Uniform(rng, 1, wide ? 5 : 13));
        Bitmap dst =
            test::RandomBitmap(rng, Uniform(rng, 1, wide ? 150 : 23), Uniform(rng, 1, wide ? 5 : 17));
        const Rect r = RandomRect(rng, dst.Width(), dst.Height());
        const Rect s = RandomRect(rng, src.Width(), src.Height());
        const bool mirrorH = Uniform(rng, 0, 2) == 0, mirrorV = Uniform(rng, 0, 2) == 0;
        Bitmap expected = dst.Clone();
        ReferenceStretch(expected, r, src, s, mirrorH, mirrorV);
        StretchCopy(dst, r, src, s, mirrorH, mirrorV);
        ASSERT_TRUE(dst == expected) << "round " << round;
    }
}

TEST(StretchCopy, OntoItselfReadsTheWholeSourceFirst)
{
    std::mt19937 rng(8);
    for (int round = 0; round < 3000; ++round) {
        Bitmap bitmap = test::RandomBitmap(rng, Uniform(rng, 1, 21), Uniform(rng, 1, 15));
        const int w = bitmap.Width(), h = bitmap.Height();
        // Half the rounds: same size, as the pushes make, overlapping in any
        // direction.
        const Rect s = RandomRect(rng, w, h);
        Rect r = RandomRect(rng, w, h);
        if (round % 2 == 0)
            r = s.Offset(Uniform(rng, -w / 2, w / 2), Uniform(rng, -h / 2, h / 2));
        const bool mirrorH = round % 5 == 1, mirrorV = round % 7 == 3;
        const Bitmap before = bitmap.Clone();
        Bitmap expected = bitmap.Clone();
        ReferenceStretch(expected, r, before, s, mirrorH, mirrorV);
        StretchCopy(bitmap, r, bitmap, s, mirrorH, mirrorV);
        ASSERT_TRUE(bitmap == expected) << "round " << round;
    }
}

TEST(StretchCopy, WideSqueezesOntoItselfInEitherDirection)
{
    // The push-and-squeeze shapes, wide enough for the vector paths: rows or
    // columns read from only one side of where they land.
    std::mt19937 rng(21);
    const int w = 300, h = 120;
    for (int d : {1, 37, 150, 299}) {
        for (const auto& [r, s] : {std::pair{Rect{d, 0, w, h}, Rect{0, 0, w, h}},
                                   std::pair{Rect{0, 0, w - d, h}, Rect{0, 0, w, h}},
                                   std::pair{Rect{0, d % h, w, h}, Rect{0, 0, w, h}},
                                   std::pair{Rect{0, 0, w, h - d % h}, Rect{0, 0, w, h}},
                                   std::pair{Rect{d / 2, d % h / 2, w, h}, Rect{0, 0, w - d / 3, h - 5}}}) {
            Bitmap bitmap = test::RandomBitmap(rng, w, h);
            const Bitmap before = bitmap.Clone();
            Bitmap expected = bitmap.Clone();
            ReferenceStretch(expected, r, before, s, false, false);
            StretchCopy(bitmap, r, bitmap, s);
            ASSERT_TRUE(bitmap == expected) << "d " << d << " r.left " << r.left << " r.top " << r.top;
        }
    }
}

TEST(StretchCopy, ByHand)
{
    // Row 0 of a 4-pixel source holds 0, 1, 2, 3 in its blue byte.
    Bitmap src(4, 1);
    for (int x = 0; x < 4; ++x)
        src.SetPixel(x, 0, MakeColor(0, 0, std::uint8_t(x)));
    const auto row = [](const Bitmap& b) {
        std::vector<int> v;
        for (int x = 0; x < b.Width(); ++x)
            v.push_back(BlueOf(b.Pixel(x, 0)));
        return v;
    };
    struct Case
    {
        int dstWidth;
        Rect s;
        bool mirror;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {4, {0, 0, 4, 1}, false, {0, 1, 2, 3}},
        {4, {0, 0, 4, 1}, true, {3, 2, 1, 0}},
        {8, {0, 0, 4, 1}, false, {0, 0, 1, 1, 2, 2, 3, 3}},
        {2, {0, 0, 4, 1}, false, {1, 3}},    // (2i + 1) * 4 div 4
        {2, {0, 0, 4, 1}, true, {2, 0}},     // from the far edge
        {3, {0, 0, 4, 1}, false, {0, 2, 3}}, // (2i + 1) * 4 div 6 = 0, 2, 3
        {3, {0, 0, 4, 1}, true, {3, 1, 0}},
        {6, {2, 0, 4, 1}, false, {2, 2, 2, 3, 3, 3}},
        {4, {-2, 0, 2, 1}, false, {99, 99, 0, 1}}, // samples left of the source are not drawn
    };
    for (const Case& c : cases) {
        Bitmap dst(c.dstWidth, 1, MakeColor(0, 0, 99));
        StretchCopy(dst, dst.Bounds(), src, c.s, c.mirror, false);
        EXPECT_EQ(row(dst), c.expected) << "width " << c.dstWidth << " mirror " << c.mirror;
    }
}

TEST(DrawAndRegionCopies, MatchTheRuleThroughRandomRegions)
{
    std::mt19937 rng(17);
    for (int round = 0; round < 1500; ++round) {
        const bool wide = round % 4 == 0;
        const Bitmap src = test::RandomBitmap(rng, Uniform(rng, 1, wide ? 120 : 17), Uniform(rng, 1, 13));
        Bitmap dst = test::RandomBitmap(rng, Uniform(rng, 1, wide ? 120 : 19), Uniform(rng, 1, 15));
        std::vector<Rect> pieces;
        for (int k = Uniform(rng, 0, 6); k > 0; --k)
            pieces.push_back(RandomRect(rng, dst.Width(), dst.Height()));
        const Region clip = Region::FromRects(pieces);
        const int x = Uniform(rng, -8, 20), y = Uniform(rng, -8, 16);
        const Rect r = RandomRect(rng, dst.Width(), dst.Height());
        const Rect s = RandomRect(rng, src.Width(), src.Height());
        const Rect at{x, y, x + src.Width(), y + src.Height()};

        Bitmap expected = dst.Clone(), got = dst.Clone();
        switch (round % 3) {
        case 0:
            ReferenceStretch(expected, at, src, src.Bounds(), false, false);
            Draw(got, x, y, src);
            break;
        case 1:
            ReferenceStretch(expected, at, src, src.Bounds(), false, false, &clip);
            DrawThroughRegion(got, clip, x, y, src);
            break;
        default:
            ReferenceStretch(expected, r, src, s, false, false, &clip);
            StretchCopyThroughRegion(got, clip, r, src, s);
        }
        ASSERT_TRUE(got == expected) << "round " << round;
    }
}

// Teeth of one to three pixels with gaps as wide, shifted from band to band:
// rows cut into many more pieces than a handful of rectangles gives.
Region RandomComb(std::mt19937& rng, int w, int h)
{
    std::vector<Rect> teeth;
    for (int top = Uniform(rng, -2, 1); top < h + 2;) {
        const int bottom = top + Uniform(rng, 1, 3), tooth = Uniform(rng, 1, 3), shift = Uniform(rng, -3, 3);
        for (int x = shift; x < w + 3; x += 2 * tooth)
            teeth.push_back({x, top, x + tooth, bottom});
        top = bottom;
    }
    return Region::FromRects(teeth);
}

TEST(DrawAndRegionCopies, ThroughFinelyCutRegions)
{
    // Plain copies, moved and not, and copies stretched only vertically, also
    // onto the bitmap itself.
    std::mt19937 rng(19);
    for (int round = 0; round < 400; ++round) {
        const int w = Uniform(rng, 30, 160), h = Uniform(rng, 1, 12);
        const Bitmap src = test::RandomBitmap(rng, w + Uniform(rng, -5, 5), h + Uniform(rng, -2, 2));
        Bitmap dst = test::RandomBitmap(rng, w, h);
        const Region clip = RandomComb(rng, w, h);
        const int x = Uniform(rng, -6, 6), y = Uniform(rng, -2, 2);
        const bool ontoItself = round % 4 == 1;
        const Bitmap before = dst.Clone();
        const Rect s = ontoItself ? dst.Bounds() : src.Bounds();
        const Rect r{x, y, x + s.Width(), y + (round % 3 == 0 ? 2 * s.Height() : s.Height())};
        Bitmap expected = dst.Clone();
        ReferenceStretch(expected, r, ontoItself ? before : src, s, false, false, &clip);
        StretchCopyThroughRegion(dst, clip, r, ontoItself ? dst : src, s);
        ASSERT_TRUE(dst == expected) << "round " << round;
    }
}

TEST(DrawAndRegionCopies, ThroughARegionOntoItself)
{
    std::mt19937 rng(23);
    for (int round = 0; round < 1000; ++round) {
        Bitmap bitmap = test::RandomBitmap(rng, Uniform(rng, 1, 19), Uniform(rng, 1, 15));
        std::vector<Rect> pieces;
        for (int k = Uniform(rng, 1, 6); k > 0; --k)
            pieces.push_back(RandomRect(rng, bitmap.Width(), bitmap.Height()));
        const Region clip = Region::FromRects(pieces);
        const Rect s = RandomRect(rng, bitmap.Width(), bitmap.Height());
        const Rect r = round % 2 ? RandomRect(rng, bitmap.Width(), bitmap.Height())
                                 : s.Offset(Uniform(rng, -4, 4), round % 4 == 0 ? 0 : Uniform(rng, -4, 4));
        const Bitmap before = bitmap.Clone();
        Bitmap expected = bitmap.Clone();
        ReferenceStretch(expected, r, before, s, false, false, &clip);
        StretchCopyThroughRegion(bitmap, clip, r, bitmap, s);
        ASSERT_TRUE(bitmap == expected) << "round " << round;
    }
}

TEST(DrawAndRegionCopies, ShiftThroughACombOntoItself)
{
    // Teeth two pixels wide with one-pixel gaps: a shift by more than a gap
    // reads pixels that a neighbouring tooth writes.
    std::vector<Rect> teeth;
    for (int x = 0; x < 30; x += 3)
        teeth.push_back({x, 1, x + 2, 7});
    const Region comb = Region::FromRects(teeth);
    std::mt19937 rng(29);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            Bitmap bitmap = test::RandomBitmap(rng, 30, 8);
            const Bitmap before = bitmap.Clone();
            Bitmap expected = bitmap.Clone();
            const Rect s = bitmap.Bounds(), r = s.Offset(dx, dy);
            ReferenceStretch(expected, r, before, s, false, false, &comb);
            StretchCopyThroughRegion(bitmap, comb, r, bitmap, s);
            EXPECT_TRUE(bitmap == expected) << dx << "," << dy;
        }
}

TEST(StretchCopy, FullSizeFramesAgreeWithTheRule)
{
    // Frame-sized extents with a row width that is a multiple of 4 (no row
    // padding), so that the last pixel of the last row is read and written.
    std::mt19937 rng(4);
    const Bitmap src = test::RandomBitmap(rng, 320, 200);
    struct Case
    {
        Rect r, s;
        bool mirrorH, mirrorV;
    };
    const Case cases[] = {
        {{0, 0, 320, 200}, {0, 0, 320, 200}, false, false},
        {{-17, 0, 303, 200}, {0, 0, 320, 200}, false, false},
        {{0, 0, 640, 400}, {160, 100, 320, 200}, false, false},
        {{0, 0, 320, 200}, {0, 0, 317, 199}, true, true},
        {{10, 10, 330, 210}, {-50, 0, 320, 200}, true, false},
        {{0, 0, 320, 200}, {0, 0, 16, 200}, false, false},
    };
    for (const Case& c : cases) {
        Bitmap dst = test::RandomBitmap(rng, 320, 200);
        Bitmap expected = dst.Clone();
        ReferenceStretch(expected, c.r, src, c.s, c.mirrorH, c.mirrorV);
        StretchCopy(dst, c.r, src, c.s, c.mirrorH, c.mirrorV);
        EXPECT_TRUE(dst == expected);
    }
}

} // namespace
} // namespace vantro
