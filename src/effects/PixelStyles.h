#pragma once

#include "raster/Bitmap.h"
#include "raster/Region.h"

#include <cstddef>
#include <cstdint>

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

// A frame of a pixel style (118..122) at progress, made from the old frame
// and the picture, of one size.
struct PixelFrame
{
    int style;
    const Bitmap* oldFrame;
    const Bitmap* picture;
    int progress;
};

// Where a frame of a turning style (119..122) shows the picture; it shows the
// old frame everywhere else.
Region TurnedPart(const PixelFrame& frame);

// Writes that frame into screen, which need not hold the old frame: each
// pixel is written once.
void ComposePixelFrame(Bitmap& screen, const PixelFrame& frame);

// The pixels of area of that frame, widened into `to` as WidenPixels widens
// them: a frame shown straight from its two pictures. `to` holds area's
// top-left pixel, and its rows lie pitch words apart.
void ComposePixelFrameWide(const PixelFrame& frame, const Rect& area, std::uint32_t* to,
                           std::ptrdiff_t pitch);

} // namespace vantro
