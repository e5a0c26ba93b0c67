#include "effects/ShredStyles.h"

namespace vantro {

Region RectangularShredRegion(const FrameGeometry& g)
{
    if (g.band <= 0)
        return {};
    const int hx = g.dx / g.band, hy = g.dy / g.band; // half sizes, from the full band
    if (hx <= 0 || hy <= 0)
        return {}; // every rectangle is empty
    const int cells = g.band > 1 ? g.band / 2 : g.band;
    const int cw = g.w / cells, ch = g.h / cells;

    // Rectangle (m, n) is column m's x-extent times row n's y-extent, so the
    // grid is exactly where the g + 1 columns cross the g + 1 rows: two sets
    // of strips and one intersection, instead of (g + 1)^2 rectangles (tens of
    // thousands on a large picture with a large step).
    const int left = -hx, right = cells * cw + hx, top = -hy, bottom = cells * ch + hy;
    RegionBuilder columns, rows;
    for (int k = 0; k <= cells; ++k) {
        columns.AddRect({k * cw - hx, top, k * cw + hx, bottom});
        rows.AddRect({left, k * ch - hy, right, k * ch + hy});
    }
    return columns.Build().Intersect(rows.Build());
}

} // namespace vantro
