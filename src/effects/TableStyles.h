#pragma once

#include "raster/Bitmap.h"

namespace vantro {

// One frame of a style the control draws through the effect table (128..150):
// the pushes, blinds, shreds, sweeps, rectangles and rotating shapes. screen
// holds the old frame on entry; the frame depends only on the arguments and
// on screen's content.
void DrawTableStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                    int progress);

} // namespace vantro
