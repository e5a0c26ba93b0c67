/*
 * Clips s to src's bounds, then passes the mirrored stretch to StretchCopy.
 */
#include "effects/FlipCopy.h"

#include "raster/RasterOps.h"

namespace vantro {

void FlipCopy(Bitmap& dst, const Rect& r, const Bitmap& src, const Rect& s, bool mirrorH, bool mirrorV)
{
    StretchCopy(dst, r, src, s.Intersect(src.Bounds()), mirrorH, mirrorV);
}

} // namespace vantro
