#pragma once

#include "raster/Region.h"

namespace vantro::test {

// How many pixels the region holds.
inline long long RegionArea(const Region& region)
{
    long long area = 0;
    for (const Region::Band& band : region.Bands())
        for (const Region::Span& span : region.Spans(band))
            area += (long long)(span.right - span.left) * (band.bottom - band.top);
    return area;
}

} // namespace vantro::test
