#pragma once

#include "raster/Region.h"

#include <QRegion>

namespace vantro {

// The region as Qt's, in at most maxRects rectangles. A region of more pieces
// is covered by fewer, larger ones that hold it: repainting thousands of
// slivers costs more in bookkeeping than the pixels it spares.
QRegion ToQRegion(const Region& region, int maxRects);

} // namespace vantro
