/*
 * Maps each table style to how it changes the screen. Pushes copy stretched parts of the pictures,
 * and the other styles build a region through which the new picture shows. DrawTableStyle draws
 * that over the old frame already on the screen, and ComposeTableStyle writes the same frame from
 * a separate old frame in one pass.
 */
#include "effects/TableStyles.h"

#include "effects/BlindStyles.h"
#include "effects/PushStyles.h"
#include "effects/RectangleSlideStyles.h"
#include "effects/RotatingShapes.h"
#include "effects/ShredStyles.h"
#include "effects/SweepStyles.h"
#include "raster/RasterOps.h"

#include <cassert>

namespace vantro {

Region TableStyleRegion(int style, const FrameGeometry& g, int progress)
{
    if (IsBlindStyle(style))
        return BlindRegion(style, g, progress);
    // Shred takes only the geometry; progress reaches it through g's fields.
    if (style == kRectangularShredStyle)
        return RectangularShredRegion(g);
    if (IsSweepStyle(style))
        return SweepRegion(style, g, progress);
    if (IsRectangleSlideStyle(style))
        return RectangleSlideRegion(style, g, progress);
    // Every earlier test failed, so only 149 or 150 should reach here.
    assert(IsRotatingShapeStyle(style) && "TableStyleRegion: not a region style of the table (136..150)");
    return RotatingShapeRegion(style, g, progress);
}

void DrawTableStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                    int progress)
{
    const FrameGeometry g = EffectGeometry(rect, step, progress);
    if (IsPushStyle(style)) {
        DrawPushCopies(screen, picture, PushStyleCopies(style, g));
        return;
    }
    // The region is applied to this one drawing only: nothing clips the
    // screen afterwards.
    DrawThroughRegion(screen, TableStyleRegion(style, g, progress), 0, 0, picture);
}

void ComposeTableStyle(int style, Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture,
                       const Rect& rect, int step, int progress)
{
    // Distinct bitmaps keep the reads of oldFrame and picture from seeing the writes to screen.
    assert(DistinctOfOneSize(screen, oldFrame, picture) && rect == screen.Bounds() &&
           "ComposeTableStyle: three distinct bitmaps of one size, rect their bounds");
    const FrameGeometry g = EffectGeometry(rect, step, progress);
    if (IsPushStyle(style)) {
        // The old frame's part and the picture's part of a push cover the
        // whole screen between them.
        const PushCopies copies = PushStyleCopies(style, g);
        StretchCopy(screen, copies.screenTo, oldFrame, copies.screenFrom);
        StretchCopy(screen, copies.pictureTo, picture, copies.pictureFrom);
        return;
    }
    // The picture goes where the region covers and oldFrame goes elsewhere, matching what
    // DrawTableStyle leaves on a screen that held oldFrame.
    DrawSplitByRegion(screen, TableStyleRegion(style, g, progress), picture, oldFrame);
}

} // namespace vantro
