/*
 * Draws the pixel styles: 118 blends the old frame and the picture by progress, and 119 to 122
 * rotate the picture about a pivot just outside one corner. Each turning path takes its pivot from
 * PivotOf and its angle from PivotAngle, so drawing, composing, wide composing and TurnedPart
 * agree on the geometry. Drawing expects the screen to already hold the old frame; composing reads
 * the old frame from the PixelFrame instead.
 */
#include "effects/PixelStyles.h"

#include "raster/RasterOps.h"

#include <cassert>
#include <numbers>

namespace vantro {

Point PivotOf(int style, int w, int h)
{
    assert(style >= kFirstPivotStyle && style <= kLastPivotStyle && "PivotOf needs a pivot style");
    switch (style) {
    // Each pivot lies one pixel outside a corner: 119 above-left, 120 below-left, 121 above-right,
    // and the default, 122, below-right.
    case 119:
        return {-1, -1};
    case 120:
        return {-1, h};
    case 121:
        return {w, -1};
    default:
        return {w, h};
    }
}

double PivotAngle(int progress)
{
    // Progress 0 gives pi/2, 50 gives pi/4 and 100 gives 0.
    return (100 - progress) * std::numbers::pi / 200;
}

void DrawPixelStyle(int style, Bitmap& screen, const Bitmap& picture, int progress)
{
    assert(IsPixelStyle(style) && "DrawPixelStyle needs style 118..122");
    if (style == kFadeStyle) {
        BlendBitmaps(screen, picture, progress);
        return;
    }
    const Point pivot = PivotOf(style, picture.Width(), picture.Height());
    RotateBitmap(screen, picture, pivot.x, pivot.y, PivotAngle(progress));
}

Region TurnedPart(const PixelFrame& frame)
{
    assert(frame.style >= kFirstPivotStyle && frame.style <= kLastPivotStyle &&
           "TurnedPart needs style 119..122");
    const Bitmap& picture = *frame.picture;
    const Point pivot = PivotOf(frame.style, picture.Width(), picture.Height());
    return TurnedPictureRegion(picture.Width(), picture.Height(), pivot.x, pivot.y,
                               PivotAngle(frame.progress), picture.Bounds());
}

void ComposePixelFrame(Bitmap& screen, const PixelFrame& frame)
{
    assert(IsPixelStyle(frame.style) && "ComposePixelFrame needs style 118..122");
    const Bitmap& picture = *frame.picture;
    if (frame.style == kFadeStyle) {
        BlendFrames(screen, *frame.oldFrame, picture, frame.progress);
        return;
    }
    const Point pivot = PivotOf(frame.style, picture.Width(), picture.Height());
    RotateFrames(screen, *frame.oldFrame, picture, pivot.x, pivot.y, PivotAngle(frame.progress));
}

void ComposePixelFrameWide(const PixelFrame& frame, const Rect& area, std::uint32_t* to, std::ptrdiff_t pitch)
{
    assert(IsPixelStyle(frame.style) && "ComposePixelFrameWide needs style 118..122");
    const Bitmap& picture = *frame.picture;
    if (frame.style == kFadeStyle) {
        // Row y of area lands at to + (y - area.top) * pitch; with area.top 10, row 12 starts two
        // pitches in.
        for (int y = area.top; y < area.bottom; ++y)
            BlendFrameRowWide(*frame.oldFrame, picture, frame.progress, y, area.left, area.Width(),
                              to + std::ptrdiff_t(y - area.top) * pitch);
        return;
    }
    const Point pivot = PivotOf(frame.style, picture.Width(), picture.Height());
    RotateFramesWide(*frame.oldFrame, picture, pivot.x, pivot.y, PivotAngle(frame.progress), area, to, pitch);
}

} // namespace vantro
