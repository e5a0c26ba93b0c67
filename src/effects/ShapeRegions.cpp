// The region builders of plain shapes: rounded rectangles and triangles.
#include "effects/RegionBuilders.h"

#include <cstdint>
#include <vector>

namespace vantro {

namespace {

Region InPicture(Region region, int w, int h)
{
    const Rect picture = Rect::FromSize(w, h);
    if (region.IsEmpty() || picture.Intersect(region.Bounds()) == region.Bounds())
        return region;
    return region.Intersect(Region(picture));
}

} // namespace

Region RoundRectRegion(int x1, int y1, int x2, int y2, int ew, int eh, int w, int h)
{
    return InPicture(Region::FromRoundRect(x1, y1, x2, y2, ew, eh), w, h);
}

Region TriangleRegion(const Triangle& triangle, int w, int h)
{
    return InPicture(Region::FromPolygon(triangle), w, h);
}

Region TrianglesRegion(std::span<const Triangle> triangles, int w, int h)
{
    // Filled together under nonzero winding, triangles that all turn the same
    // way wind once more wherever they overlap, never less: the fill is their
    // union. So each is turned the same way first.
    std::vector<std::vector<Point>> polygons;
    polygons.reserve(triangles.size());
    for (const Triangle& t : triangles) {
        const std::int64_t turn = (std::int64_t(t[1].x) - t[0].x) * (std::int64_t(t[2].y) - t[0].y) -
                                  (std::int64_t(t[1].y) - t[0].y) * (std::int64_t(t[2].x) - t[0].x);
        if (turn > 0)
            polygons.push_back({t[0], t[1], t[2]});
        else if (turn < 0)
            polygons.push_back({t[0], t[2], t[1]});
        // A flat triangle covers nothing.
    }
    return InPicture(Region::FromPolyPolygon(polygons), w, h);
}

} // namespace vantro
