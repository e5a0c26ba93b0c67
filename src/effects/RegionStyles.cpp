#include "effects/RegionStyles.h"

#include "effects/MulDiv.h"
#include "effects/RegionBuilders.h"
#include "raster/RasterOps.h"

#include <array>
#include <cassert>

namespace vantro {

namespace {

struct Kinds
{
    int h;
    int v;
};

// The (kindH, kindV) of each style of a family, from its first number on.
// 60..63 and 71..74: bars in from one side, then (kinds 4 and 5) back from
// the other.
constexpr std::array<int, 4> kSideBars = {1, 2, 4, 5};
// 86..93: criss-cross bars.
constexpr std::array<Kinds, 8> kCrissCross = {
    {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {4, 4}, {4, 5}, {5, 4}, {5, 5}}};
// 94..97: bars from three sides.
constexpr std::array<Kinds, 4> kThreeSided = {{{1, 3}, {2, 3}, {3, 1}, {3, 2}}};
// 100..109: shreds over both axes.
constexpr std::array<Kinds, 10> kShreds = {
    {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {1, 3}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {4, 4}}};

// Style 117: a ten by ten grid of triangles, each growing from its cell's
// top-left corner until, at the end, its legs span two cells.
Region TriangleGridRegion(const FrameGeometry& g)
{
    const int a = g.dx / 5;
    const int b = MulDiv(a, g.h, g.w);
    std::array<Triangle, 100> triangles{};
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const int x = g.w * i / 10, y = g.h * j / 10;
            triangles[std::size_t(10 * i + j)] = {{{x, y}, {x + a, y}, {x, y + b}}};
        }
    }
    return TrianglesRegion(triangles, g.w, g.h);
}

Region BuildClip(int style, const FrameGeometry& g, int progress)
{
    const int w = g.w, h = g.h, dx = g.dx, dy = g.dy, band = g.band;
    // The rounded rectangles of 58..83 reach far outside the picture, so
    // only their curved edge sweeps across it.
    switch (style) {
    case 58:
        return RoundRectRegion(-2 * w, -5, 2 * dx, h + 5, 2 * w, 2 * w, w, h);
    case 59:
        return RoundRectRegion(w - 2 * dx, -5, 3 * w, h + 5, 2 * w, 2 * w, w, h);
    case 60:
    case 61:
    case 62:
    case 63:
        return BarsRegion(2 * dx, 0, kSideBars[std::size_t(style - 60)], 0, band, w, h);
    case 64:
        return BarsRegion(dx, 0, 3, 0, 0, w, h);
    case 65:
    case 66:
    case 67:
    case 68:
        return ShredRegion(dx, 0, style - 64, 0, w, h);
    case 69:
        return RoundRectRegion(-5, -2 * h, w + 5, 2 * dy, 2 * h, 2 * h, w, h);
    case 70:
        return RoundRectRegion(-5, h - 2 * dy, w + 5, 3 * h, 2 * h, 2 * h, w, h);
    case 71:
    case 72:
    case 73:
    case 74:
        return BarsRegion(0, 2 * dy, 0, kSideBars[std::size_t(style - 71)], band, w, h);
    case 75:
        return BarsRegion(0, dy, 0, 3, 0, w, h);
    case 76:
    case 77:
    case 78:
    case 79:
        return ShredRegion(0, dy, 0, style - 75, w, h);
    case 80:
        return RoundRectRegion(-2 * w, -2 * h, 2 * dx, 2 * dy, 2 * w, 2 * h, w, h);
    case 81:
        return RoundRectRegion(w - 2 * dx, -2 * h, 3 * w, 2 * dy, 2 * w, 2 * h, w, h);
    case 82:
        return RoundRectRegion(-2 * w, h - 2 * dy, 2 * dx, 3 * h, 2 * w, 2 * h, w, h);
    case 83:
        // A circular corner: this one's ellipse is 2H wide, not 2W.
        return RoundRectRegion(w - 2 * dx, h - 2 * dy, 3 * w, 3 * h, 2 * h, 2 * h, w, h);
    case 84:
        // An ellipse opening from the centre.
        return RoundRectRegion(w / 2 - dx, h / 2 - dy, w / 2 + dx, h / 2 + dy, 9 * dx / 5, 9 * dy / 5, w, h);
    case 85:
        // The picture outside an ellipse closing toward the centre.
        return Region(Rect::FromSize(w, h))
            .Xor(RoundRectRegion(dx - w / 2, dy - h / 2, 3 * w / 2 - dx, 3 * h / 2 - dy, 9 * (w - dx) / 5,
                                 9 * (h - dy) / 5, w, h));
    case 98:
        return BarsRegion(dx, dy, 3, 3, 0, w, h);
    case 99:
        return BarsRegion(2 * dx, 2 * dy, 1, 1, band, w, h)
            .Intersect(BarsRegion(2 * dx, 2 * dy, 2, 2, band, w, h));
    case 110:
        return TriangleRegion({{{0, 0}, {2 * dx, 0}, {0, 2 * dy}}}, w, h);
    case 111:
        return TriangleRegion({{{w, 0}, {w - 2 * dx, 0}, {w, 2 * dy}}}, w, h);
    case 112:
        return TriangleRegion({{{0, h}, {2 * dx, h}, {0, h - 2 * dy}}}, w, h);
    case 113:
        return TriangleRegion({{{w, h}, {w - 2 * dx, h}, {w, h - 2 * dy}}}, w, h);
    case 114: {
        const std::array<Triangle, 2> sweep = {
            {{{{0, h}, {0, 0}, {dx, h}}}, {{{w, h}, {w, 0}, {w - dx, 0}}}}};
        return TrianglesRegion(sweep, w, h);
    }
    case 115: {
        const std::array<Triangle, 2> sweep = {
            {{{{w, 0}, {0, 0}, {w, dy}}}, {{{w, h}, {0, h}, {0, h - dy}}}}};
        return TrianglesRegion(sweep, w, h);
    }
    case 116: {
        const Point c{w / 2, h / 2};
        const std::array<Triangle, 4> star = {{{{c, {0, h}, {0, h - dy}}},
                                               {{{0, 0}, {dx, 0}, c}},
                                               {{{w - dx, h}, c, {w, h}}},
                                               {{c, {w, 0}, {w, dy}}}}};
        return TrianglesRegion(star, w, h);
    }
    case 117:
        return TriangleGridRegion(g);
    case 123:
    case 124:
        return SpeckleRegion(dx, dy, style - 122, 0, w, h);
    case 125:
    case 126:
        return SpeckleRegion(dx, dy, 0, style - 124, w, h);
    case 127:
        return RandomSquaresRegion(w, h, progress);
    default:
        break;
    }
    if (style >= 86 && style <= 93) {
        const Kinds k = kCrissCross[std::size_t(style - 86)];
        return BarsRegion(2 * dx, 2 * dy, k.h, k.v, band, w, h);
    }
    if (style >= 94 && style <= 97) {
        const Kinds k = kThreeSided[std::size_t(style - 94)];
        return BarsRegion(dx, dy, k.h, k.v, band, w, h);
    }
    assert(style >= 100 && style <= 109 && "BuildClip: not a region style");
    const Kinds k = kShreds[std::size_t(style - 100)];
    return ShredRegion(dx, dy, k.h, k.v, w, h);
}

} // namespace

std::optional<Region> RegionStyleClip(int style, const FrameGeometry& geometry, int progress)
{
    assert(IsRegionStyle(style) && "RegionStyleClip: only region styles reveal through a region");
    if (!IsRegionStyle(style))
        return std::nullopt;
    // An empty picture has nothing to reveal (and no proportions to keep).
    if (geometry.w <= 0 || geometry.h <= 0)
        return Region();
    return BuildClip(style, geometry, progress);
}

void DrawRegionStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                     int progress)
{
    if (const std::optional<Region> clip =
            RegionStyleClip(style, EffectGeometry(rect, step, progress), progress))
        DrawThroughRegion(screen, *clip, 0, 0, picture);
}

} // namespace vantro
