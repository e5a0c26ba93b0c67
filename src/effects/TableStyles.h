#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vantro {

// The region through which table style `style` (136..150: blinds, shred,
// sweeps, rectangles, rotating shapes) shows the new picture at `progress`,
// in picture coordinates. The pushes (128..135) draw copies instead.
Region TableStyleRegion(int style, const FrameGeometry& g, int progress);

// One frame of a style the control draws through the effect table (128..150):
// the pushes, blinds, shreds, sweeps, rectangles and rotating shapes. screen
// holds the old frame on entry; the frame depends only on the arguments and
// on screen's content.
void DrawTableStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                    int progress);

// The frame DrawTableStyle draws on a screen that holds oldFrame, made
// straight from oldFrame, so that each pixel is written once instead of the
// old frame being copied first and then mostly drawn over. screen, oldFrame
// and picture must be distinct and of one size, and rect their bounds.
void ComposeTableStyle(int style, Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture,
                       const Rect& rect, int step, int progress);

} // namespace vantro
