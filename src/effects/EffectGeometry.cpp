/*
 * Derives one frame's extents and grain from the picture rectangle, the transition's step and its
 * progress.
 */
#include "effects/EffectGeometry.h"

#include "effects/MulDiv.h"

namespace vantro {

FrameGeometry EffectGeometry(const Rect& rect, int step, int progress)
{
    FrameGeometry g;
    g.w = rect.right - rect.left;
    g.h = rect.bottom - rect.top;
    // For example, 800 x 600 with progress 50 and step 9 gives dx 400, dy 300 and band 80.
    if (g.w >= g.h) {
        g.dx = MulDiv(g.w, progress, 100);
        g.dy = MulDiv(g.dx, g.h, g.w);
        g.band = MulDiv(g.w, step, 90);
    } else {
        g.dy = MulDiv(g.h, progress, 100);
        g.dx = MulDiv(g.dy, g.w, g.h);
        g.band = MulDiv(g.h, step, 90);
    }
    return g;
}

} // namespace vantro
