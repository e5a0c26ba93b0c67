/*
 * Builds the outline of rotating shape 149 or 150 about the picture's centre, turns it with
 * RotatePoints by an angle proportional to progress, and fills it into a Region.
 * RotatingShapePoints is the one source of the polygon, so the region and anything drawn from the
 * points agree.
 */
#include "effects/RotatingShapes.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace vantro {

void RotatePoints(std::span<Point> points, int cx, int cy, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    for (Point& p : points) {
        const double ox = p.x - cx, oy = p.y - cy;
        p = {cx + int(std::nearbyint(ox * c - oy * s)), cy + int(std::nearbyint(ox * s + oy * c))};
    }
}

std::vector<Point> RotatingShapePoints(int style, const FrameGeometry& g, int progress)
{
    assert(IsRotatingShapeStyle(style) && "RotatingShapePoints: not a rotating shape (149, 150)");
    const int cx = g.w / 2, cy = g.h / 2;
    // Halves truncate: dx = 5 gives hx = 2, so the rectangle is 4 wide, not 5.
    const int hx = g.dx / 2, hy = g.dy / 2;
    std::vector<Point> points;
    if (style == 149) {
        points = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
    } else {
        const int rx = 2 * g.dx, ry = 2 * g.dy;
        points = {{cx - rx, cy}, {cx - hx, cy - hy}, {cx, cy - ry}, {cx + hx, cy - hy},
                  {cx + rx, cy}, {cx + hx, cy + hy}, {cx, cy + ry}, {cx - hx, cy + hy}};
    }
    RotatePoints(points, cx, cy, double(progress) * std::numbers::pi / 50);
    return points;
}

Region RotatingShapeRegion(int style, const FrameGeometry& g, int progress)
{
    return Region::FromPolygon(RotatingShapePoints(style, g, progress));
}

} // namespace vantro
