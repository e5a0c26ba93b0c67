/*
 * Builds the growing pie slice of the sweep styles: SweepRegion picks the centre, radius and end
 * angle, SectorPoints lays out the centre and the arc points, and SectorRegion fills them.
 */
#include "effects/SweepStyles.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace vantro {

std::vector<Point> SectorPoints(int cx, int cy, int radius, double startAngle, double endAngle, int count)
{
    std::vector<Point> points;
    // A negative count is taken as zero, which leaves the centre alone.
    points.reserve(std::size_t(std::max(count, 0)) + 1);
    points.push_back({cx, cy});
    for (int i = 1; i <= count; ++i) {
        // The product before the division, as the angles were first laid out.
        const double a = startAngle + double(i - 1) * (endAngle - startAngle) / double(count);
        // Nearest integer, ties to even: the default rounding mode.
        points.push_back(
            {cx + int(std::nearbyint(std::cos(a) * radius)), cy + int(std::nearbyint(std::sin(a) * radius))});
    }
    return points;
}

Region SectorRegion(int cx, int cy, int radius, double startAngle, double endAngle, int count)
{
    return Region::FromPolygon(SectorPoints(cx, cy, radius, startAngle, endAngle, count));
}

Region SweepRegion(int style, const FrameGeometry& g, int progress)
{
    assert(IsSweepStyle(style) && "SweepRegion: not a sweep style (143, 144)");
    constexpr double pi = std::numbers::pi;
    const int cx = g.w / 2, cy = g.h / 2;
    // Rounding up keeps the corners inside: a 640 x 480 picture has cx = 320, cy = 240 and radius
    // sqrt(160000) = 400.
    const int radius = int(std::ceil(std::sqrt(double(cx) * cx + double(cy) * cy)));
    const double start = -pi / 2; // twelve o'clock
    const double turn = double(progress) * pi / 50;
    // At progress 25, turn is pi / 2, so style 143 ends at 0 (three o'clock) and style 144 ends at
    // -pi (nine o'clock).
    const double end = style == 143 ? turn - pi / 2 : -turn - pi / 2;
    return SectorRegion(cx, cy, radius, start, end, progress);
}

} // namespace vantro
