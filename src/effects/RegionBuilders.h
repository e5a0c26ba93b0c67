#pragma once

#include "raster/Region.h"

#include <array>
#include <span>

namespace vantro {

// The builders of the region styles' clipping regions. Each returns the union
// of its pieces, limited to the w x h picture (pieces reaching outside it
// would be clipped by the drawing anyway); a builder that adds no piece
// returns an empty region. A kind of 0 leaves that pass out; the region is
// the union of the pass over the rows (kindH) and the pass over the columns
// (kindV). Random numbers come from the process generator, drawn afresh at
// every call, rows before columns, so that one seed fixes the frame.

// Bars five pixels thick reaching eH along the rows and eV along the
// columns. Kinds 1 and 5 start at the right (bottom) edge, 2 and 4 at the
// left (top), 3 alternately at both; while the extent is within the picture
// every second bar grows, snapping to the full length once one more band
// would pass it, and beyond the picture the remaining bars grow from the
// side the kind names second (1 and 4 right, 2 and 5 left). Kind 3 has no
// second phase.
Region BarsRegion(int eH, int eV, int kindH, int kindV, int band, int w, int h);

// Strips five pixels thick (plus the remainder of the picture's size over
// five, so that the last one reaches the far edge) whose ends jitter by up to
// a seventh of the picture while the reveal is under way. Kind 1 reveals
// from the right (bottom), 2 from the left (top), 3 out from the middle, 4 in
// from both edges.
Region ShredRegion(int dx, int dy, int kindH, int kindV, int w, int h);

// A solid part reaching dx (dy) from the right (bottom) for kind 1, from the
// left (top) otherwise, with random squares scattered ahead of its edge over
// a tenth of the picture, thinning out away from the edge.
Region SpeckleRegion(int dx, int dy, int kindH, int kindV, int w, int h);

// About `progress` percent of the points of a square grid, each shown as a
// square twice the grid step wide.
Region RandomSquaresRegion(int w, int h, int progress);

// The rectangle (x1, y1, x2, y2) with its corners cut by quarter ellipses
// ew wide and eh high.
Region RoundRectRegion(int x1, int y1, int x2, int y2, int ew, int eh, int w, int h);

using Triangle = std::array<Point, 3>;

// The filled triangle (nonzero winding).
Region TriangleRegion(const Triangle& triangle, int w, int h);
// The union of the triangles, in one scan however many there are.
Region TrianglesRegion(std::span<const Triangle> triangles, int w, int h);

} // namespace vantro
