/*
 * Checks RectangleStyleCopies, which for a style number and a frame geometry lists rectangle pairs
 * r and s with flags for horizontal and vertical mirroring. It also checks FlipCopy, which
 * stretches a source rectangle of one bitmap onto a destination rectangle of another, mirrored as
 * asked. The geometry always comes from EffectGeometry at step 4, so each case can be traced from
 * dx and dy. Styles 18 to 34 are checked as the quarter-turned forms of styles 1 to 17.
 */
#include "effects/RectangleStyles.h"
#include "effects/FlipCopy.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantro {
namespace {

// Keeps only the first count entries of the fixed copies array, so unused slots never reach the
// comparison.
std::vector<StyleCopy> CopiesOf(int style, int w, int h, int progress)
{
    const StyleCopies copies = RectangleStyleCopies(style, EffectGeometry(Rect::FromSize(w, h), 4, progress));
    return {copies.copies.begin(), copies.copies.begin() + copies.count};
}

struct CopiesCase
{
    int style, w, h, progress;
    std::vector<StyleCopy> expected;
};

TEST(RectangleStylesTest, CopiesOfTheFrame)
{
    const Rect whole{0, 0, 640, 480};
    // Each case gives style, width, height, progress and the copies as r, s, then the two mirror
    // flags. At P 30 on 640 x 480, dx is 192 and dy 144. Style 16 keeps columns 0 to 192 and
    // stretches the 32-wide strip after dx over the rest. Style 18 fills the bottom 144 rows from
    // the whole frame. Style 54 keeps dy/2 = 72 rows and dx/2 = 96 columns at each edge. Style 31
    // at P 10 rolls dy 48 by 24 rows, mirrored vertically.
    const CopiesCase cases[] = {
        {5, 640, 480, 50, {{{0, 0, 320, 480}, {0, 0, 320, 480}}}},
        {1, 640, 480, 50, {{{320, 0, 640, 480}, whole}}},
        // A strip one pixel wide at each side even before the transition moves.
        {12, 640, 480, 0, {{{0, 0, 1, 480}, {0, 0, 1, 480}}, {{639, 0, 640, 480}, {639, 0, 640, 480}}}},
        // dx 64 < 128: roll width 32; the rolled-up strip is mirrored.
        {14,
         640,
         480,
         10,
         {{{64, 0, 96, 480}, {96, 0, 128, 480}, true, false}, {{0, 0, 64, 480}, {0, 0, 64, 480}}}},
        {15,
         640,
         480,
         10,
         {{{544, 0, 576, 480}, {512, 0, 544, 480}, true, false}, {{576, 0, 640, 480}, {576, 0, 640, 480}}}},
        // dx 320: neither end is near, roll width W/10.
        {14,
         640,
         480,
         50,
         {{{320, 0, 384, 480}, {384, 0, 448, 480}, true, false}, {{0, 0, 320, 480}, {0, 0, 320, 480}}}},
        // W - dx = 64 < 128: roll width (W - dx)/2.
        {14,
         640,
         480,
         90,
         {{{576, 0, 608, 480}, {608, 0, 640, 480}, true, false}, {{0, 0, 576, 480}, {0, 0, 576, 480}}}},
        {16, 640, 480, 30, {{{0, 0, 192, 480}, {0, 0, 192, 480}}, {{192, 0, 640, 480}, {192, 0, 224, 480}}}},
        {17,
         640,
         480,
         30,
         {{{448, 0, 640, 480}, {448, 0, 640, 480}}, {{0, 0, 448, 480}, {416, 0, 448, 480}}}},
        // The quarter-turned styles: top and bottom edges move instead.
        {18, 640, 480, 30, {{{0, 336, 640, 480}, whole}}},
        {31,
         640,
         480,
         10,
         {{{0, 48, 640, 72}, {0, 72, 640, 96}, false, true}, {{0, 0, 640, 48}, {0, 0, 640, 48}}}},
        {9, 641, 480, 30, {{{-449, 0, 1090, 480}, {224, 0, 416, 480}}}}, // dx 192: (641 - 192)/2 truncates
        {57,
         640,
         480,
         30,
         {{{-224, 0, 97, 241}, {0, 0, 321, 241}},
          {{319, -168, 640, 73}, {319, 0, 640, 241}},
          {{544, 239, 864, 480}, {321, 239, 640, 480}},
          {{0, 408, 321, 648}, {0, 241, 321, 480}}}},
        {54,
         640,
         480,
         30,
         {{{0, 0, 640, 72}, {0, 0, 640, 72}},
          {{0, 408, 640, 480}, {0, 408, 640, 480}},
          {{0, 0, 96, 480}, {0, 0, 96, 480}},
          {{544, 0, 640, 480}, {544, 0, 640, 480}}}},
    };
    for (const CopiesCase& c : cases)
        EXPECT_EQ(CopiesOf(c.style, c.w, c.h, c.progress), c.expected)
            << "style " << c.style << " at " << c.progress << " on " << c.w << "x" << c.h;
}

// For styles 1 to 17 at progress 0 to 98 in steps of 7, style + 17 on the transposed 61 x 97
// picture must list the same copies in the same order, with each rectangle transposed and the two
// mirror flags exchanged.
TEST(RectangleStylesTest, TurnedStylesAreTheTransposedTwins)
{
    // Rect aggregates list left, top, right, bottom; this swaps each x coordinate with its y.
    auto transposed = [](const Rect& r) { return Rect{r.top, r.left, r.bottom, r.right}; };
    for (int style = 1; style <= 17; ++style)
        for (int progress = 0; progress <= 100; progress += 7) {
            const std::vector<StyleCopy> flat = CopiesOf(style, 97, 61, progress);
            const std::vector<StyleCopy> turned = CopiesOf(style + 17, 61, 97, progress);
            // ASSERT ends the case before indexing when the counts differ.
            ASSERT_EQ(turned.size(), flat.size());
            for (std::size_t i = 0; i < flat.size(); ++i) {
                EXPECT_EQ(turned[i].r, transposed(flat[i].r)) << style << " " << progress;
                EXPECT_EQ(turned[i].s, transposed(flat[i].s)) << style << " " << progress;
                EXPECT_EQ(turned[i].mirrorV, flat[i].mirrorH);
                EXPECT_EQ(turned[i].mirrorH, flat[i].mirrorV);
            }
        }
}

// Each pixel's colour is made from x + 1, y + 1 and 7, so within these small sizes every pixel
// differs and a test can tell which source pixel landed where.
Bitmap Numbered(int width, int height)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetPixel(x, y, MakeColor(std::uint8_t(x + 1), std::uint8_t(y + 1), 7));
    return bitmap;
}

TEST(FlipCopyTest, MirrorsOntoTheDestinationItself)
{
    const Bitmap src = Numbered(8, 4);
    Bitmap dst(8, 4);
    FlipCopy(dst, {2, 1, 5, 3}, src, {0, 0, 3, 2}, true, false);
    // A new Bitmap reads back as kBlack everywhere, so pixels outside the destination rectangle
    // must stay unwritten.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            // Destination column 2 takes source column 2 and column 4 takes column 0, so the
            // 3-wide source is mirrored left to right and its rows are shifted down by the
            // destination top of 1.
            EXPECT_EQ(dst.Pixel(x, y), inside ? src.Pixel(4 - x, y - 1) : kBlack) << x << "," << y;
        }

    Bitmap vertical(8, 4);
    FlipCopy(vertical, {0, 0, 2, 4}, src, {3, 0, 5, 4}, false, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(vertical.Pixel(x, y), src.Pixel(x + 3, 3 - y)) << x << "," << y;
}

TEST(FlipCopyTest, ClipsTheSourceBeforeStretching)
{
    // Only columns 0..2 of the source exist: they fill the whole destination,
    // mirrored, instead of leaving the missing part undrawn.
    const Bitmap src = Numbered(8, 1);
    Bitmap dst(3, 1);
    FlipCopy(dst, {0, 0, 3, 1}, src, {-3, 0, 3, 1}, true, false);
    EXPECT_EQ(dst.Pixel(0, 0), src.Pixel(2, 0));
    EXPECT_EQ(dst.Pixel(1, 0), src.Pixel(1, 0));
    EXPECT_EQ(dst.Pixel(2, 0), src.Pixel(0, 0));

    Bitmap none(3, 1);
    FlipCopy(none, {0, 0, 3, 1}, src, {8, 0, 12, 1}, true, false);
    // A source wholly right of the 8-wide bitmap draws nothing, so dst still equals a new bitmap.
    EXPECT_EQ(none, Bitmap(3, 1));
}

} // namespace
} // namespace vantro
