#include "effects/PixelStyles.h"

#include "raster/RasterOps.h"

#include <cassert>
#include <numbers>

namespace vantro {

Point PivotOf(int style, int w, int h)
{
    assert(style >= kFirstPivotStyle && style <= kLastPivotStyle && "PivotOf needs a pivot style");
    switch (style) {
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

void ComposePixelStyle(int style, Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture, int progress)
{
    assert(IsPixelStyle(style) && "ComposePixelStyle needs style 118..122");
    if (style == kFadeStyle) {
        BlendFrames(screen, oldFrame, picture, progress);
        return;
    }
    const Point pivot = PivotOf(style, picture.Width(), picture.Height());
    RotateFrames(screen, oldFrame, picture, pivot.x, pivot.y, PivotAngle(progress));
}

} // namespace vantro
