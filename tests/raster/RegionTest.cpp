/*
 * Checks Region against a pixel Mask and against itself. Random rectangle sets from RandomRects
 * are turned into a Region by FromRects, by one-by-one Union, by the set operations, by Offset or
 * by RegionBuilder. Each result is compared pixel by pixel with a Mask painted from the same
 * rectangles. The equality checks depend on one set of pixels having one normal form, so regions
 * built along different paths must compare equal, and touching pieces must merge into a single
 * band. Each test seeds its own mt19937, so every run draws the same cases.
 */
#include "raster/Region.h"

#include "RasterCheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace vantro {
namespace {

using test::Mask;
using test::Uniform;

// Rectangles inside [-6, 34) x [-6, 26), some empty or inverted: small enough
// that many overlap, touch or share edges.
std::vector<Rect> RandomRects(std::mt19937& rng, int count)
{
    std::vector<Rect> rects;
    for (int i = 0; i < count; ++i) {
        const int l = Uniform(rng, -6, 30), t = Uniform(rng, -6, 22);
        // The width and height offsets can be zero or negative, which gives empty or inverted
        // rectangles: with l = 4 and an offset of -2, right is 2, left of left. Such rectangles
        // must add no pixels to either the Region or the Mask.
        rects.push_back({l, t, l + Uniform(rng, -2, 12), t + Uniform(rng, -2, 9)});
    }
    return rects;
}

// The mask spans [-10, 50) x [-10, 40). That holds every rectangle RandomRects makes, whose right
// edge reaches at most 42 and whose bottom edge reaches at most 31.
Mask MaskOf(const std::vector<Rect>& rects)
{
    Mask m(-10, -10, 60, 50);
    for (const Rect& r : rects)
        m.AddRect(r);
    return m;
}

// A second, independent way to the same pixels, starting from the empty region, so that FromRects
// can be checked against repeated Union.
Region UniteOneByOne(const std::vector<Rect>& rects)
{
    Region r;
    for (const Rect& rect : rects)
        r = r.Union(Region(rect));
    return r;
}

// The default region and rectangles of zero width or inverted sides are all empty, and an empty
// region reports the default Rect as its bounds.
TEST(Region, EmptyAndSingleRectangle)
{
    EXPECT_TRUE(Region().IsEmpty());
    EXPECT_TRUE(Region(Rect{3, 3, 3, 9}).IsEmpty());
    EXPECT_TRUE(Region(Rect{5, 5, 2, 9}).IsEmpty());
    const Region r(Rect{-2, 1, 4, 3});
    EXPECT_EQ(r.Bounds(), (Rect{-2, 1, 4, 3}));
    Mask m(-10, -10, 30, 30);
    m.AddRect({-2, 1, 4, 3});
    test::ExpectRegionIs(r, m);
    EXPECT_EQ(Region().Bounds(), Rect{});
}

TEST(Region, FromRectsMatchesMaskAndOneByOneUnion)
{
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        const std::vector<Rect> rects = RandomRects(rng, Uniform(rng, 0, 25));
        const Region r = Region::FromRects(rects);
        test::ExpectRegionIs(r, MaskOf(rects));
        // One set of pixels has one normal form, however it was made.
        EXPECT_EQ(r, UniteOneByOne(rects));
    }
}

TEST(Region, SetOperationsMatchMask)
{
    struct Case
    {
        const char* name;
        // A pointer to a const member that takes another region. Union, Intersect, Subtract and
        // Xor all share this signature, so one table can drive all four.
        Region (Region::*op)(const Region&) const;
        bool (*keep)(bool, bool);
    };
    const Case cases[] = {
        {"union", &Region::Union, [](bool a, bool b) { return a || b; }},
        {"intersect", &Region::Intersect, [](bool a, bool b) { return a && b; }},
        {"subtract", &Region::Subtract, [](bool a, bool b) { return a && !b; }},
        {"xor", &Region::Xor, [](bool a, bool b) { return a != b; }},
    };
    std::mt19937 rng(99);
    for (int round = 0; round < 500; ++round) {
        const std::vector<Rect> ra = RandomRects(rng, Uniform(rng, 0, 12));
        const std::vector<Rect> rb = RandomRects(rng, Uniform(rng, 0, 12));
        const Region a = Region::FromRects(ra), b = Region::FromRects(rb);
        const Mask ma = MaskOf(ra), mb = MaskOf(rb);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The member pointer is applied with .*, and Combine builds the expected mask from the
            // two source masks with the matching pixel rule.
            test::ExpectRegionIs((a.*c.op)(b), Mask::Combine(ma, mb, c.keep));
        }
    }
}

// EXPECT_EQ can test these set identities only because equal pixel sets give equal regions. If two
// equal sets could have different representations, these checks would fail even where the pixels
// agree.
TEST(Region, AlgebraHoldsWithEquality)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        const Region a = Region::FromRects(RandomRects(rng, 8));
        const Region b = Region::FromRects(RandomRects(rng, 8));
        const Region c = Region::FromRects(RandomRects(rng, 8));
        EXPECT_EQ(a.Union(b), b.Union(a));
        EXPECT_EQ(a.Xor(b), a.Subtract(b).Union(b.Subtract(a)));
        EXPECT_EQ(a.Intersect(b.Union(c)), a.Intersect(b).Union(a.Intersect(c)));
        EXPECT_EQ(a.Subtract(b).Union(a.Intersect(b)), a);
        EXPECT_TRUE(a.Xor(a).IsEmpty());
        EXPECT_TRUE(a.Subtract(a.Union(b)).IsEmpty());
        EXPECT_EQ(a.Union(Region()), a);
        EXPECT_TRUE(a.Intersect(Region()).IsEmpty());
    }
}

TEST(Region, TouchingPiecesMergeIntoOneRectangle)
{
    // Side by side, stacked, and a 2x2 grid: each is one rectangle.
    const Region expected(Rect{0, 0, 10, 10});
    const std::vector<std::vector<Rect>> cases = {
        {{0, 0, 5, 10}, {5, 0, 10, 10}},
        {{0, 0, 10, 4}, {0, 4, 10, 10}},
        {{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {2, 2, 8, 8}, {0, 0, 10, 10}},
    };
    for (const auto& rects : cases) {
        EXPECT_EQ(Region::FromRects(rects), expected);
        // One band means the pieces were merged across both columns and rows. The last case also
        // covers a duplicate rectangle and one fully contained in another.
        EXPECT_EQ(Region::FromRects(rects).Bands().size(), 1u);
    }
    EXPECT_EQ(Region(Rect{0, 0, 5, 10}).Union(Region(Rect{5, 0, 10, 10})), expected);
    // Removing the lower half must leave one rectangle, not a region split at y = 5.
    EXPECT_EQ(Region(Rect{0, 0, 10, 10}).Subtract(Region(Rect{0, 5, 10, 10})), Region(Rect{0, 0, 10, 5}));
}

TEST(Region, OffsetBoundsContains)
{
    std::mt19937 rng(5);
    for (int round = 0; round < 100; ++round) {
        const std::vector<Rect> rects = RandomRects(rng, 10);
        Region r = Region::FromRects(rects);
        const int dx = Uniform(rng, -4, 4), dy = Uniform(rng, -4, 4);
        std::vector<Rect> moved;
        // The bounds start inverted, at INT_MAX and INT_MIN, so the first kept rectangle replaces
        // them through min and max.
        Rect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (const Rect& rect : rects) {
            // Empty rectangles are skipped so that they cannot widen the expected bounds. If every
            // rectangle is empty, the expected bounds are the default Rect.
            if (rect.IsEmpty())
                continue;
            moved.push_back(rect.Offset(dx, dy));
            bounds = {std::min(bounds.left, moved.back().left), std::min(bounds.top, moved.back().top),
                      std::max(bounds.right, moved.back().right),
                      std::max(bounds.bottom, moved.back().bottom)};
        }
        // Offset changes r in place, which is why r is not const.
        r.Offset(dx, dy);
        test::ExpectRegionIs(r, MaskOf(moved));
        EXPECT_EQ(r.Bounds(), moved.empty() ? Rect{} : bounds);
    }
}

TEST(RegionBuilder, UnitesAllPieces)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 100; ++round) {
        RegionBuilder builder;
        Mask expected(-10, -10, 60, 50);
        for (int piece = Uniform(rng, 0, 20); piece > 0; --piece) {
            const std::vector<Rect> rects = RandomRects(rng, Uniform(rng, 1, 3));
            switch (Uniform(rng, 0, 2)) {
            case 0:
                builder.AddRect(rects[0]);
                expected.AddRect(rects[0]);
                break;
            case 1: {
                // A quad of an inverted rectangle still encloses its area.
                const Rect& q = rects[0];
                // The corners are sorted first, so the quad walks a rectangle of positive size
                // whatever the signs of the drawn offsets.
                const Rect r{std::min(q.left, q.right), std::min(q.top, q.bottom), std::max(q.left, q.right),
                             std::max(q.top, q.bottom)};
                const std::vector<Point> quad = {
                    {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
                builder.AddPolygon(quad);
                expected.AddRect(r);
                break;
            }
            default:
                builder.AddRegion(Region::FromRects(rects));
                for (const Rect& r : rects)
                    expected.AddRect(r);
            }
        }
        test::ExpectRegionIs(builder.Build(), expected);
        // A second Build must return nothing, so each Build hands over all the pieces gathered so
        // far.
        EXPECT_TRUE(builder.Build().IsEmpty()) << "Build leaves the builder empty";
    }
}

TEST(RegionBuilder, ManySquaresOnAGrid)
{
    // The shape of the random-squares style: overlapping squares on a grid.
    RegionBuilder builder;
    // The squares are 24 wide on a 12-pixel grid, so neighbours overlap by half. Starting at -20
    // covers the squares at x = 0 and y = 0, which begin at -12, and the size covers the last
    // square, which ends at 504.
    Mask expected(-20, -20, 560, 460);
    std::mt19937 rng(3);
    for (int y = 0; y < 400; y += 12)
        for (int x = 0; x < 500; x += 12)
            if (Uniform(rng, 0, 99) < 40) {
                const Rect square{x - 12, y - 12, x + 12, y + 12};
                builder.AddRect(square);
                expected.AddRect(square);
            }
    test::ExpectRegionIs(builder.Build(), expected);
}

} // namespace
} // namespace vantro
