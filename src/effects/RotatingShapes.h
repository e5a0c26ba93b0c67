#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Region.h"

#include <span>
#include <vector>

namespace vantro {

constexpr bool IsRotatingShapeStyle(int style)
{
    return style == 149 || style == 150;
}

// Turns every point about (cx, cy) by theta radians (clockwise on the screen,
// whose y points down), in place: (x, y) becomes
// (cx + N(ox cos - oy sin), cy + N(ox sin + oy cos)) with ox = x - cx,
// oy = y - cy and N the nearest integer, ties to even.
void RotatePoints(std::span<Point> points, int cx, int cy, double theta);

// The polygon of style 149 (the rectangle dx x dy) or 150 (a four-pointed
// star reaching twice the extents, its inner corners on that rectangle),
// centred on the picture and turned by progress * pi / 50: one whole turn
// over the transition.
std::vector<Point> RotatingShapePoints(int style, const FrameGeometry& g, int progress);

// That polygon filled with nonzero winding.
Region RotatingShapeRegion(int style, const FrameGeometry& g, int progress);

} // namespace vantro
