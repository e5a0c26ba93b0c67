#pragma once

#include "raster/Rect.h"

namespace vantro {

// The progress geometry of one frame. dx and dy are the extents the
// transition has reached along the width and the height (in the picture's
// proportions, W and H at progress 100); band is one step's advance along the
// longer side, enlarged by a ninth, used as a grain size.
struct FrameGeometry
{
    int w = 0;
    int h = 0;
    int dx = 0;
    int dy = 0;
    int band = 0;
    friend bool operator==(const FrameGeometry&, const FrameGeometry&) = default;
};

// The geometry of the frame at `progress` (0..100) for the picture rectangle
// `rect` and the transition's `step`. The longer side leads: the other extent
// is scaled from it, so a square takes the landscape branch.
FrameGeometry EffectGeometry(const Rect& rect, int step, int progress);

} // namespace vantro
