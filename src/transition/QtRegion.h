#pragma once

#include "raster/Region.h"

#include <QRegion>

namespace vantro {

// The region as Qt's, in at most maxRects rectangles: a region of more
// pieces is covered by fewer, taller ones (each a run of its bands, from the
// leftmost to the rightmost pixel of the run). Repainting a region of
// thousands of slivers costs more in requests than the few pixels it spares.
QRegion ToQRegion(const Region& region, int maxRects);

} // namespace vantro
