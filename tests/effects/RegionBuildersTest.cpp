/*
 * Checks the builders that shape the revealed area of a transition: bars, shreds, speckles, random
 * squares and triangles. Most take horizontal and vertical extents and kinds plus the picture
 * size; the horizontal pass works along rows, and the ColumnsAreTheRowsTurned tests confirm by
 * transposing that the vertical pass applies the same rule to columns. Regions are read back
 * through RegionMask, whose Row gives the covered runs as [start, end) pairs. The shred, speckle
 * and square builders draw from the global Random stream, so each test reseeds before the builder
 * and again before redrawing by hand, and the hand version must draw the same values in the same
 * order.
 */
#include "effects/RegionBuilders.h"

#include "RegionMask.h"
#include "effects/EffectGeometry.h"
#include "raster/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vantro {
namespace {

using Runs = std::vector<std::pair<int, int>>;

// ---- Bars ----

struct BarsRow
{
    // Names the case in the failure message.
    const char* what;
    // Kind 1 reveals from the right, 2 from the left, 3 from both sides, 4 left then right, 5
    // right then left, as the descriptions below name them.
    int kind;
    int progress;
    bool doubled; // the two-phase kinds get 2dx
    int row;
    Runs expected;
};

// 640 x 480 at Step 4: band 28. Half-rows [0, 5), [10, 15), ... lead; the
// rows 5 to 9 are those of the second phase.
TEST(BarsRegionTest, RowsOfTheHorizontalPass)
{
    // Worked numbers: P 25 gives dx 160 and extent 320, so leading half-rows cover [320, 640); at
    // P 75 the extent 960 fills them and the 320 past 640 starts the others. Kind 3 gets dx, 160
    // at P 25, and no band. P 47 gives dx 301 and extent 602, leaving 38 columns; P 48 gives 614,
    // and 614 plus band 28 passes 640, so the row snaps whole.
    const BarsRow rows[] = {
        {"P 25 from the right: every second half-row, right half", 1, 25, true, 0, {{320, 640}}},
        {"P 25: the other half-rows wait", 1, 25, true, 7, {}},
        {"P 25: the last leading half-row", 1, 25, true, 472, {{320, 640}}},
        {"P 75: leading half-rows whole", 1, 75, true, 0, {{0, 640}}},
        {"P 75: the rest from the right", 1, 75, true, 7, {{320, 640}}},
        {"from the left at P 25", 2, 25, true, 0, {{0, 320}}},
        {"from the left at P 75", 2, 75, true, 7, {{0, 320}}},
        {"left then right at P 25", 4, 25, true, 0, {{0, 320}}},
        {"left then right at P 75", 4, 75, true, 7, {{320, 640}}},
        {"right then left at P 25", 5, 25, true, 0, {{320, 640}}},
        {"right then left at P 75", 5, 75, true, 7, {{0, 320}}},
        {"both sides: right on leading half-rows", 3, 25, false, 0, {{480, 640}}},
        {"both sides: left on the others", 3, 25, false, 7, {{0, 160}}},
        {"P 47: 602 + 28 <= 640, no snap", 1, 47, true, 0, {{38, 640}}},
        {"P 48: 614 + 28 > 640 snaps to the full width", 1, 48, true, 0, {{0, 640}}},
        {"P 50: still the first phase", 1, 50, true, 7, {}},
    };
    for (const BarsRow& r : rows) {
        const FrameGeometry g = EffectGeometry(Rect::FromSize(640, 480), 4, r.progress);
        const int extent = r.doubled ? 2 * g.dx : g.dx;
        // Kind 3 is called with band 0, and the table gives it extent dx rather than 2 dx.
        const Region bars = BarsRegion(extent, 0, r.kind, 0, r.kind == 3 ? 0 : g.band, 640, 480);
        EXPECT_EQ(RegionMask(bars, 640, 480).Row(r.row), r.expected) << r.what;
    }
}

TEST(BarsRegionTest, TheLastHalfRowsReachTheBottom)
{
    // 483 rows: the half-row [480, 485) is cut at the bottom, not dropped.
    const Region bars = BarsRegion(100, 0, 2, 0, 0, 640, 483);
    // Row 482 lies in half-row 96, a leading one, so kind 2 covers [0, 100) there.
    EXPECT_EQ(RegionMask(bars, 640, 483).Row(482), (Runs{{0, 100}}));
}

TEST(BarsRegionTest, ColumnsAreTheRowsTurned)
{
    for (const int kind : {1, 2, 3, 4, 5})
        for (const int extent : {0, 37, 100, 119, 120, 150, 240})
            for (const int band : {0, 7}) {
                // The vertical call on 163 x 120 must equal the horizontal call on 120 x 163
                // transposed, with extents before half, past half and past the whole of 120, and
                // with and without a snap band.
                const Region columns = BarsRegion(0, extent, 0, kind, band, 163, 120);
                const Region rows = BarsRegion(extent, 0, kind, 0, band, 120, 163);
                EXPECT_TRUE(SameMask(columns, RegionMask(rows, 120, 163).Transposed()))
                    << "kind " << kind << " extent " << extent << " band " << band;
            }
}

TEST(BarsRegionTest, BothPassesAreTheUnionOfEach)
{
    for (const int kindH : {0, 1, 3, 4})
        for (const int kindV : {0, 2, 3, 5})
            for (const int progress : {10, 49, 50, 77}) {
                const FrameGeometry g = EffectGeometry(Rect::FromSize(123, 77), 4, progress);
                // Setting both kinds at once must give exactly the union of the two single passes,
                // on an odd 123 x 77 picture and on both sides of the phase change at P 50.
                const Region both = BarsRegion(2 * g.dx, 2 * g.dy, kindH, kindV, g.band, 123, 77);
                const Region apart = BarsRegion(2 * g.dx, 0, kindH, 0, g.band, 123, 77)
                                         .Union(BarsRegion(0, 2 * g.dy, 0, kindV, g.band, 123, 77));
                EXPECT_EQ(both, apart) << kindH << "," << kindV << " at " << progress;
            }
}

TEST(BarsRegionTest, NoKindOrNoPictureGivesNothing)
{
    // Kind 0 on both axes, or a zero width, gives an empty region even with extents and a band.
    EXPECT_TRUE(BarsRegion(100, 100, 0, 0, 10, 64, 48).IsEmpty());
    EXPECT_TRUE(BarsRegion(100, 100, 1, 1, 10, 0, 48).IsEmpty());
    EXPECT_TRUE(BarsRegion(0, 0, 1, 2, 0, 64, 48).IsEmpty()); // nothing reached yet, no snap without a band
}

// ---- Shreds ----

// The strips, drawn by hand from the same seed: five apart and 5 + h mod 5
// high, four draws each, rows before columns.
RegionMask ShredByHand(int dx, int kind, int w, int h, int stripHeight)
{
    RegionMask mask(w, h);
    // c bounds the jitter: a seventh of the width, or 0 once dx reaches w, where Random(0) returns
    // 0 and the edges stop jittering.
    const int c = dx < w ? w / 7 : 0;
    // A strip starts every 5 rows and is stripHeight rows high, so strips overlap whenever that
    // height exceeds 5.
    for (int i = 0; i < h; i += 5) {
        // All four draws are made for every strip, even for kinds that use only two, so this stays
        // in step with ShredRegion's stream.
        const int r1 = Random(c), r2 = Random(c), r3 = Random(c), r4 = Random(c);
        const auto fill = [&](int a, int b) { mask.Fill({a, i, b, i + stripHeight}); };
        if (kind == 1)
            fill(w - dx + r1 - r2, w);
        if (kind == 2)
            fill(0, dx + r1 - r2);
        if (kind == 3) {
            // Kind 3 opens from the middle: each jittered edge is halved about w / 2, which halves
            // the jitter too.
            fill((w - dx + r1 - r2) / 2, w / 2);
            fill(w / 2, (w + dx + r3 - r4) / 2);
        }
        if (kind == 4) {
            // Kind 4 closes in from both edges, each side reaching half its own jittered extent.
            fill(w - (dx + r1 - r2) / 2, w);
            fill(0, (dx + r3 - r4) / 2);
        }
    }
    return mask;
}

TEST(ShredRegionTest, StripsOfA103PixelPictureAreEightHigh)
{
    for (const int kind : {1, 2, 3, 4})
        for (const int dx : {0, 1, 40, 96, 97}) {
            SetRandomSeed(5);
            const Region shred = ShredRegion(dx, 0, kind, 0, 97, 103);
            SetRandomSeed(5);
            EXPECT_TRUE(SameMask(shred, ShredByHand(dx, kind, 97, 103, 8)))
                << "kind " << kind << " dx " << dx;
        }
}

TEST(ShredRegionTest, JitterStaysWithinASeventh)
{
    // c is 100 here, so |r1 - r2| is at most 99 and each jittered edge stays within 99 of dx.
    const int w = 700, h = 300, dx = 300, c = w / 7;
    SetRandomSeed(9);
    // Both passes use consecutive draws from one seed; only their bounds are checked, not the
    // exact values.
    const RegionMask right(ShredRegion(dx, 0, 1, 0, w, h), w, h);
    const RegionMask left(ShredRegion(dx, 0, 2, 0, w, h), w, h);
    for (int y = 0; y < h; ++y) {
        // [w - dx + r1 - r2, w) with |r1 - r2| < c, and overlapping strips.
        ASSERT_EQ(right.Row(y).size(), 1u) << y;
        EXPECT_LE(right.Row(y)[0].first, w - dx + c - 1) << y;
        EXPECT_GE(right.Row(y)[0].first, w - dx - c + 1) << y;
        EXPECT_EQ(right.Row(y)[0].second, w) << y;
        ASSERT_EQ(left.Row(y).size(), 1u) << y;
        EXPECT_EQ(left.Row(y)[0].first, 0) << y;
        EXPECT_GE(left.Row(y)[0].second, dx - c + 1) << y;
        EXPECT_LE(left.Row(y)[0].second, dx + c - 1) << y;
    }
}

TEST(ShredRegionTest, ColumnsAreTheRowsTurned)
{
    for (const int kind : {1, 2, 3, 4}) {
        SetRandomSeed(3);
        const Region columns = ShredRegion(0, 70, 0, kind, 91, 122);
        SetRandomSeed(3);
        const Region rows = ShredRegion(70, 0, kind, 0, 122, 91);
        EXPECT_TRUE(SameMask(columns, RegionMask(rows, 122, 91).Transposed())) << "kind " << kind;
    }
}

TEST(ShredRegionTest, TheFullExtentCoversThePicture)
{
    for (const int kind : {1, 2, 3})
        EXPECT_EQ(ShredRegion(97, 103, kind, kind, 97, 103), Region(Rect::FromSize(97, 103))) << kind;
    // Kind 4 is checked for full cover only on an even size.
    EXPECT_EQ(ShredRegion(96, 102, 4, 4, 96, 102), Region(Rect::FromSize(96, 102)));
    // In from both edges, an odd size halves to [w - w/2, w) and [0, w/2):
    // the middle column stays open (the last frame draws the picture whole).
    EXPECT_EQ(ShredRegion(97, 0, 4, 0, 97, 10),
              Region::FromRects(std::vector<Rect>{{0, 0, 48, 10}, {49, 0, 97, 10}}));
}

// ---- Speckles ----

// A picture 1000 wide: zone 100, squares of 5, 20 of them per line, the
// nearest 15 more likely; lines every 2 rows.
RegionMask SpeckleByHand1000(int dx, int h)
{
    RegionMask mask(1000, h);
    // Each line, starting every 2 rows and 5 rows high, fills [0, dx) and then tries the 20
    // squares past dx from the farthest inward. Square n is kept when Random(n) is 0, or 0 or 1
    // for the nearest 15. Random(1) and Random(2) always qualify, so squares 1 and 2 always fill.
    for (int row = 0; row < h; row += 2) {
        mask.Fill({0, row, dx, row + 5});
        for (int n = 20; n >= 1; --n) {
            const int r = Random(n);
            if (n <= 15 ? r <= 1 : r == 0)
                mask.Fill({dx + (n - 1) * 5, row, dx + n * 5, row + 5});
        }
    }
    return mask;
}

TEST(SpeckleRegionTest, ZoneFiguresOfAPicture1000Wide)
{
    SetRandomSeed(21);
    // Kind 2 reveals from the left, here with dx 300.
    const Region speckle = SpeckleRegion(300, 0, 2, 0, 1000, 60);
    SetRandomSeed(21);
    EXPECT_TRUE(SameMask(speckle, SpeckleByHand1000(300, 60)));

    // The two nearest squares always come; nothing beyond the zone.
    const RegionMask mask(speckle, 1000, 60);
    for (int y = 0; y < 60; ++y) {
        ASSERT_FALSE(mask.Row(y).empty());
        EXPECT_EQ(mask.Row(y)[0].first, 0);
        // 310 is dx plus the two nearest 5-pixel squares; 400 is dx plus the zone of 100.
        EXPECT_GE(mask.Row(y)[0].second, 310) << y;
        EXPECT_LE(mask.Row(y).back().second, 400) << y;
    }
}

TEST(SpeckleRegionTest, FromTheRightMirrorsFromTheLeftInItsBounds)
{
    const int w = 640, h = 200, dx = 200; // zone 64, squares of 3, 21 of them
    SetRandomSeed(4);
    const RegionMask mask(SpeckleRegion(dx, 0, 1, 0, w, h), w, h);
    for (int y = 0; y < h; ++y) {
        const Runs row = mask.Row(y);
        ASSERT_FALSE(row.empty());
        EXPECT_EQ(row.back().second, w);
        EXPECT_LE(row.back().first, w - dx - 2 * 3) << y; // the two nearest squares
        // w - dx - 63 is the far end of 21 squares of 3 beyond the revealed part.
        EXPECT_GE(row.front().first, w - dx - 21 * 3) << y;
    }
}

TEST(SpeckleRegionTest, ColumnsAreTheRowsTurned)
{
    for (const int kind : {1, 2}) {
        SetRandomSeed(8);
        // The vertical pass on 333 x 444 must equal the horizontal pass on 444 x 333 transposed,
        // drawn from the same seed.
        const Region columns = SpeckleRegion(0, 150, 0, kind, 333, 444);
        SetRandomSeed(8);
        const Region rows = SpeckleRegion(150, 0, kind, 0, 444, 333);
        EXPECT_TRUE(SameMask(columns, RegionMask(rows, 444, 333).Transposed())) << "kind " << kind;
    }
}

TEST(SpeckleRegionTest, TheFullExtentIsSolid)
{
    // An extent equal to the picture size, horizontal kind 1 or vertical kind 2, must give exactly
    // the picture rectangle.
    EXPECT_EQ(SpeckleRegion(640, 0, 1, 0, 640, 480), Region(Rect::FromSize(640, 480)));
    EXPECT_EQ(SpeckleRegion(0, 480, 0, 2, 640, 480), Region(Rect::FromSize(640, 480)));
}

// ---- Random squares ----

TEST(RandomSquaresRegionTest, GridStepOnA500By400PictureAtP40Is12)
{
    // d is the grid step the builder must pick at P 40 on 500 x 400.
    const int w = 500, h = 400, d = 12;
    SetRandomSeed(17);
    const Region squares = RandomSquaresRegion(w, h, 40);
    // Drawn column by column: each grid point (x, y) shows (x - d, y - d, x + d, y + d).
    SetRandomSeed(17);
    RegionMask expected(w, h);
    // x is the outer loop and y the inner, with one Random(100) per grid point, in the builder's
    // draw order.
    for (int x = 0; x < w; x += d)
        for (int y = 0; y < h; y += d)
            if (Random(100) < 40)
                expected.Fill({x - d, y - d, x + d, y + d});
    EXPECT_TRUE(SameMask(squares, expected));
    // About 40 percent of the grid points.
    const double share = double(expected.Count()) / (w * h);
    EXPECT_GT(share, 0.5);
    EXPECT_LT(share, 0.9);
}

TEST(RandomSquaresRegionTest, NoneAtTheStartAllAtTheEnd)
{
    // By the rule traced above, P 0 chooses no grid point and P 100 chooses every one, and the
    // squares are clipped to the picture.
    EXPECT_TRUE(RandomSquaresRegion(500, 400, 0).IsEmpty());
    EXPECT_EQ(RandomSquaresRegion(500, 400, 100), Region(Rect::FromSize(500, 400)));
    // A picture one pixel high still has a grid step of at least 1.
    EXPECT_EQ(RandomSquaresRegion(2000, 1, 100), Region(Rect::FromSize(2000, 1)));
}

// ---- Triangles ----

TEST(TrianglesRegionTest, UnionWhateverWayEachTriangleTurns)
{
    // Overlapping triangles turning opposite ways would cancel under a
    // joint winding fill.
    const std::vector<Triangle> triangles = {{{{0, 0}, {60, 0}, {0, 40}}},
                                             {{{10, 5}, {10, 45}, {70, 5}}},
                                             {{{5, 5}, {5, 5}, {30, 30}}}, // flat
                                             {{{50, 50}, {20, 10}, {65, 30}}}};
    // Each triangle becomes its own polygon region and RegionBuilder unites them, so a triangle
    // turning the other way still adds its area.
    RegionBuilder pieces;
    for (const Triangle& t : triangles)
        pieces.AddRegion(Region::FromPolygon(t));
    // The union is clipped to the 64 x 48 picture only after it is built.
    const Region expected = pieces.Build().Intersect(Region(Rect::FromSize(64, 48)));
    EXPECT_EQ(TrianglesRegion(triangles, 64, 48), expected);
    // The single-triangle builder must equal that triangle's polygon region clipped the same way.
    EXPECT_EQ(TriangleRegion(triangles[0], 64, 48),
              Region::FromPolygon(triangles[0]).Intersect(Region(Rect::FromSize(64, 48))));
}

} // namespace
} // namespace vantro
