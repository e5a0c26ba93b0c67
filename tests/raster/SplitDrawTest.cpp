#include "raster/RasterOps.h"

#include "RasterCheck.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vantro {
namespace {

using test::Uniform;

// What the one-pass draw must leave: the old frame, then the picture
// through the region.
Bitmap TwoSteps(const Bitmap& before, const Region& clip, const Bitmap& inside, const Bitmap& outside)
{
    Bitmap expected = before.Clone();
    Draw(expected, 0, 0, outside);
    DrawThroughRegion(expected, clip, 0, 0, inside);
    return expected;
}

// Bands of teeth: some bands cut their rows into more pieces than a row
// walk takes, with patterns that repeat from band to band and others that
// do not, and loose rectangles that may reach outside the bitmap.
Region RandomCutRegion(std::mt19937& rng, int w, int h)
{
    std::vector<Rect> pieces;
    int top = Uniform(rng, -3, 2);
    while (top < h) {
        const int bottom = top + Uniform(rng, 1, 4);
        const int pattern = Uniform(rng, 0, 3); // 0: no teeth
        if (pattern != 0) {
            const int tooth = pattern, gap = Uniform(rng, 1, 2) * pattern;
            for (int x = Uniform(rng, -2, 2); x < w; x += tooth + gap)
                pieces.push_back({x, top, x + tooth, bottom});
        }
        top = bottom;
    }
    for (int k = Uniform(rng, 0, 4); k > 0; --k) {
        const int l = Uniform(rng, -5, w), t = Uniform(rng, -5, h);
        pieces.push_back({l, t, l + Uniform(rng, 1, w + 5), t + Uniform(rng, 1, h + 5)});
    }
    return Region::FromRects(pieces);
}

TEST(DrawSplitByRegion, EqualsTheOldFrameThenThePictureThroughTheRegion)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 600; ++round) {
        const int w = Uniform(rng, 1, round % 3 == 0 ? 200 : 40), h = Uniform(rng, 1, 30);
        const Bitmap outside = test::RandomBitmap(rng, w, h), inside = test::RandomBitmap(rng, w, h);
        const Bitmap before = test::RandomBitmap(rng, w, h);
        const Region clip = round % 10 == 0 ? Region() : RandomCutRegion(rng, w, h);
        Bitmap got = before.Clone();
        DrawSplitByRegion(got, clip, inside, outside);
        ASSERT_TRUE(got == TwoSteps(before, clip, inside, outside))
            << "round " << round << " " << w << "x" << h;
    }
}

TEST(DrawSplitByRegion, OtherSizesAndSharedBitmapsTakeTheTwoSteps)
{
    std::mt19937 rng(37);
    const Bitmap before = test::RandomBitmap(rng, 60, 20);
    const Region clip = RandomCutRegion(rng, 60, 20);
    const Bitmap same = test::RandomBitmap(rng, 60, 20);
    const Bitmap smaller = test::RandomBitmap(rng, 41, 13), larger = test::RandomBitmap(rng, 75, 26);
    struct Case
    {
        const Bitmap& inside;
        const Bitmap& outside;
    };
    for (const Case& c :
         {Case{smaller, same}, Case{same, smaller}, Case{larger, smaller}, Case{same, larger}}) {
        Bitmap got = before.Clone();
        DrawSplitByRegion(got, clip, c.inside, c.outside);
        EXPECT_TRUE(got == TwoSteps(before, clip, c.inside, c.outside))
            << c.inside.Width() << " inside, " << c.outside.Width() << " outside";
    }

    // The screen itself as the picture: it is overwritten by the old frame
    // first, as in two steps.
    Bitmap screen = before.Clone();
    const Bitmap screenBefore = before.Clone();
    Bitmap expected = screenBefore.Clone();
    Draw(expected, 0, 0, same);
    DrawThroughRegion(expected, clip, 0, 0, expected);
    DrawSplitByRegion(screen, clip, screen, same);
    EXPECT_TRUE(screen == expected);
}

} // namespace
} // namespace vantro
