#include "raster/Region.h"

#include "RasterCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace vantro {
namespace {

using test::Mask;
using test::Uniform;

// Winding number of pixel (x, y)'s centre, straight from the rule: every
// non-horizontal edge with min(y0, y1) <= y + 0.5 < max(y0, y1) whose
// crossing with that line lies at or left of x + 0.5 adds its direction.
// Compared in integers on doubled coordinates.
int WindingAt(const std::vector<std::vector<Point>>& polygons, int x, int y)
{
    int winding = 0;
    for (const std::vector<Point>& poly : polygons) {
        if (poly.size() < 3)
            continue;
        for (std::size_t k = 0; k < poly.size(); ++k) {
            Point a = poly[k], b = poly[(k + 1) % poly.size()];
            if (a.y == b.y)
                continue;
            const int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            if (!(2 * a.y <= 2 * y + 1 && 2 * y + 1 < 2 * b.y))
                continue;
            // crossing x = a.x + (y + 0.5 - a.y)(b.x - a.x)/(b.y - a.y) <= x + 0.5
            const std::int64_t d = b.y - a.y;
            const std::int64_t lhs =
                2 * std::int64_t(a.x) * d + (2 * std::int64_t(y) + 1 - 2 * a.y) * (b.x - a.x);
            if (lhs <= (2 * std::int64_t(x) + 1) * d)
                winding += dir;
        }
    }
    return winding;
}

Mask PolygonMask(const std::vector<std::vector<Point>>& polygons)
{
    Mask m(-12, -12, 60, 60);
    for (int y = m.y0; y < m.y0 + m.h; ++y)
        for (int x = m.x0; x < m.x0 + m.w; ++x)
            m.At(x, y) = WindingAt(polygons, x, y) != 0;
    return m;
}

// A picture of rows, 'X' for a pixel inside, with (0, 0) at its top-left.
Mask Picture(const std::vector<std::string>& rows)
{
    Mask m(-12, -12, 60, 60);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            m.At(int(x), int(y)) = rows[y][x] == 'X';
    return m;
}

std::vector<Point> RandomPolygon(std::mt19937& rng)
{
    std::vector<Point> p(std::size_t(Uniform(rng, 0, 9)));
    for (Point& pt : p)
        pt = {Uniform(rng, -8, 40), Uniform(rng, -8, 40)};
    // Now and then a repeated point or a collinear stretch.
    if (p.size() > 2 && Uniform(rng, 0, 3) == 0)
        p[1] = p[0];
    if (p.size() > 3 && Uniform(rng, 0, 3) == 0)
        p[2] = {2 * p[1].x - p[0].x, 2 * p[1].y - p[0].y};
    for (Point& pt : p)
        pt = {std::clamp(pt.x, -10, 46), std::clamp(pt.y, -10, 46)};
    return p;
}

TEST(RegionPolygon, RandomPolygonsFollowTheWindingRule)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 1500; ++round) {
        const std::vector<Point> poly = RandomPolygon(rng);
        test::ExpectRegionIs(Region::FromPolygon(poly), PolygonMask({poly}));
    }
}

TEST(RegionPolygon, RandomPolyPolygonsWindTogether)
{
    std::mt19937 rng(77);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::vector<Point>> polys(std::size_t(Uniform(rng, 0, 4)));
        for (auto& p : polys)
            p = RandomPolygon(rng);
        test::ExpectRegionIs(Region::FromPolyPolygon(polys), PolygonMask(polys));
    }
}

TEST(RegionPolygon, SmallTriangleByHand)
{
    // Centre lines at y + 0.5 cross the slanted edge at x = 3.5, 2.5, 1.5, 0.5.
    test::ExpectRegionIs(Region::FromPolygon(std::vector<Point>{{0, 0}, {4, 0}, {0, 4}}), Picture({
                                                                                              "XXX.",
                                                                                              "XX..",
                                                                                              "X...",
                                                                                              "....",
                                                                                          }));
}

TEST(RegionPolygon, NonzeroWindingFillsWhereEvenOddWouldNot)
{
    // Pentagram: its centre is wound twice.
    const std::vector<Point> star = {{20, 0}, {32, 36}, {1, 13}, {39, 13}, {8, 36}};
    const Region starRegion = Region::FromPolygon(star);
    ASSERT_EQ(WindingAt({star}, 20, 18) % 2, 0);
    ASSERT_NE(WindingAt({star}, 20, 18), 0);
    EXPECT_TRUE(starRegion.Contains(20, 18));
    test::ExpectRegionIs(starRegion, PolygonMask({star}));

    // A square walked round twice is wound twice everywhere: still the square.
    const std::vector<Point> twice = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(Region::FromPolygon(twice), Region(Rect{0, 0, 10, 10}));

    // Two squares: the same turning direction unites them; opposite ones
    // cancel where they overlap.
    const std::vector<Point> a = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Point> b = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    const std::vector<Point> bReversed = {{5, 5}, {5, 15}, {15, 15}, {15, 5}};
    const Region ra(Rect{0, 0, 10, 10}), rb(Rect{5, 5, 15, 15});
    EXPECT_EQ(Region::FromPolyPolygon(std::vector<std::vector<Point>>{a, b}), ra.Union(rb));
    EXPECT_EQ(Region::FromPolyPolygon(std::vector<std::vector<Point>>{a, bReversed}), ra.Xor(rb));
}

TEST(RegionPolygon, BowTieKeepsBothLobes)
{
    // Signed area zero, yet two triangles that meet in the middle.
    const std::vector<Point> bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    const Region r = Region::FromPolygon(bowTie);
    EXPECT_TRUE(r.Contains(1, 5));
    EXPECT_TRUE(r.Contains(8, 5));
    EXPECT_FALSE(r.Contains(5, 1));
    EXPECT_FALSE(r.Contains(5, 8));
    test::ExpectRegionIs(r, PolygonMask({bowTie}));
}

TEST(RegionPolygon, DegeneratePolygonsAreEmpty)
{
    const std::vector<std::vector<Point>> cases = {
        {},
        {{3, 3}},
        {{0, 0}, {10, 10}},
        {{4, 4}, {4, 4}, {4, 4}, {4, 4}},
        {{0, 0}, {5, 5}, {10, 10}},           // collinear
        {{0, 0}, {10, 10}, {5, 5}, {-3, -3}}, // collinear, doubling back
        {{0, 5}, {20, 5}, {7, 5}},            // horizontal
        {{2, 0}, {2, 9}, {2, 4}},             // vertical
        {{0, 0}, {6, 2}, {0, 0}, {6, 2}},     // there and back
    };
    for (const auto& poly : cases)
        EXPECT_TRUE(Region::FromPolygon(poly).IsEmpty()) << "points: " << poly.size();
}

TEST(RegionPolygon, RepeatedPointsChangeNothing)
{
    const std::vector<Point> plain = {{0, 0}, {17, 3}, {9, 14}};
    const std::vector<Point> repeated = {{0, 0}, {0, 0}, {17, 3}, {17, 3}, {17, 3}, {9, 14}, {0, 0}};
    EXPECT_EQ(Region::FromPolygon(repeated), Region::FromPolygon(plain));
    EXPECT_FALSE(Region::FromPolygon(plain).IsEmpty());
}

// Pixel (x, y) of the rounded rectangle, straight from its description: the
// centre is inside the rectangle and, in a corner, inside the quarter ellipse
// of radii ew/2, eh/2 whose centre is the nearest point of the inner
// rectangle inset by those radii. Doubled coordinates, exact.
bool InsideRoundRect(int x, int y, int x1, int y1, int x2, int y2, int ew, int eh)
{
    if (x < x1 || x >= x2 || y < y1 || y >= y2)
        return false;
    ew = std::clamp(ew, 0, x2 - x1);
    eh = std::clamp(eh, 0, y2 - y1);
    if (ew == 0 || eh == 0)
        return true;
    const std::int64_t px = 2 * x + 1, py = 2 * y + 1;
    const std::int64_t cx = std::clamp<std::int64_t>(px, 2 * x1 + ew, 2 * x2 - ew);
    const std::int64_t cy = std::clamp<std::int64_t>(py, 2 * y1 + eh, 2 * y2 - eh);
    const std::int64_t du = px - cx, dv = py - cy;
    return du * du * eh * eh + dv * dv * ew * ew <= std::int64_t(ew) * ew * eh * eh;
}

TEST(RegionRoundRect, RandomRoundRectsMatchTheShape)
{
    std::mt19937 rng(31);
    for (int round = 0; round < 2000; ++round) {
        const int x1 = Uniform(rng, -8, 20), y1 = Uniform(rng, -8, 20);
        const int x2 = x1 + Uniform(rng, -2, 26), y2 = y1 + Uniform(rng, -2, 26);
        // Ellipses from none to larger than the rectangle.
        const int ew = Uniform(rng, -2, 40), eh = Uniform(rng, -2, 40);
        Mask m(-12, -12, 60, 60);
        for (int y = m.y0; y < m.y0 + m.h; ++y)
            for (int x = m.x0; x < m.x0 + m.w; ++x)
                m.At(x, y) = InsideRoundRect(x, y, x1, y1, x2, y2, ew, eh);
        SCOPED_TRACE(testing::Message()
                     << x1 << "," << y1 << "," << x2 << "," << y2 << " e " << ew << "," << eh);
        test::ExpectRegionIs(Region::FromRoundRect(x1, y1, x2, y2, ew, eh), m);
    }
}

TEST(RegionRoundRect, ByHand)
{
    // A circle of radius 2 in a 4x4 square: corner centres lie 2.12 away.
    test::ExpectRegionIs(Region::FromRoundRect(0, 0, 4, 4, 4, 4), Picture({
                                                                      ".XX.",
                                                                      "XXXX",
                                                                      "XXXX",
                                                                      ".XX.",
                                                                  }));
    // No ellipse: the rectangle itself.
    EXPECT_EQ(Region::FromRoundRect(2, 3, 9, 7, 0, 0), Region(Rect{2, 3, 9, 7}));
    EXPECT_EQ(Region::FromRoundRect(2, 3, 9, 7, 5, 0), Region(Rect{2, 3, 9, 7}));
    // Ellipses larger than the rectangle are clamped to it.
    EXPECT_EQ(Region::FromRoundRect(0, 0, 4, 4, 100, 9), Region::FromRoundRect(0, 0, 4, 4, 4, 4));
    // Empty and inverted rectangles cover nothing.
    EXPECT_TRUE(Region::FromRoundRect(5, 5, 5, 9, 2, 2).IsEmpty());
    EXPECT_TRUE(Region::FromRoundRect(5, 5, 1, 9, 2, 2).IsEmpty());
}

TEST(RegionRoundRect, LargeCurvedFrontStaysExact)
{
    // The size the curved wipes use: far larger than the picture.
    const int w = 640, h = 480, dx = 300;
    const Region r = Region::FromRoundRect(-2 * w, -5, 2 * dx, h + 5, 2 * w, 2 * w);
    test::ExpectNormalForm(r);
    for (int y = -5; y < h + 5; y += 7)
        for (int x = 2 * dx - 200; x < 2 * dx + 2; ++x)
            ASSERT_EQ(r.Contains(x, y), InsideRoundRect(x, y, -2 * w, -5, 2 * dx, h + 5, 2 * w, 2 * w))
                << x << "," << y;
}

} // namespace
} // namespace vantro
