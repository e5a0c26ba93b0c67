#pragma once

#include "raster/Bitmap.h"

namespace vantro {

// Style 118 cross-fades; 119 to 122 swing the new picture in about a pivot
// just outside one corner.
constexpr int kFadeStyle = 118;
constexpr int kFirstPivotStyle = 119;
constexpr int kLastPivotStyle = 122;
constexpr bool IsPixelStyle(int style)
{
    return style >= kFadeStyle && style <= kLastPivotStyle;
}

// The pivot of style 119..122 for a w x h picture.
Point PivotOf(int style, int w, int h);
// The angle the new picture still lacks at `progress`: a quarter turn at 0,
// none at 100.
double PivotAngle(int progress);

// Draws the frame of pixel style `style` (118..122) at `progress` into screen,
// which holds the old frame.
void DrawPixelStyle(int style, Bitmap& screen, const Bitmap& picture, int progress);

// The same frame made straight from the old frame, which screen need not
// hold: each pixel is written once.
void ComposePixelStyle(int style, Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture,
                       int progress);

} // namespace vantro
