#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Region.h"

#include <vector>

namespace vantro {

constexpr bool IsSweepStyle(int style)
{
    return style == 143 || style == 144;
}

// The polygon of SectorRegion: the centre, then `count` points on the arc of
// `radius` about it, the i-th (from 1) at the angle
// startAngle + (i - 1) * (endAngle - startAngle) / count, each coordinate
// rounded to the nearest integer, ties to even. The last point lies one
// angle step short of endAngle. Angles in radians, growing clockwise on the
// screen (y points down).
std::vector<Point> SectorPoints(int cx, int cy, int radius, double startAngle, double endAngle, int count);

// The sector's polygon filled with nonzero winding. With fewer than two arc
// points it encloses nothing.
Region SectorRegion(int cx, int cy, int radius, double startAngle, double endAngle, int count);

// The region of sweep style `style`: 143 clockwise, 144 anticlockwise, from
// twelve o'clock about the picture's centre, with a radius that reaches the
// corners and `progress` arc points 3.6 degrees apart.
Region SweepRegion(int style, const FrameGeometry& g, int progress);

} // namespace vantro
