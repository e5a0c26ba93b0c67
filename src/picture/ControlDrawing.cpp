/*
 * Geometry for showing a picture in a client area: fitting one rectangle inside another with its
 * proportions kept, mapping picture rectangles into client coordinates, and tiling a graphic over
 * a rectangle.
 */
#include "picture/ControlDrawing.h"

#include "effects/MulDiv.h"
#include "raster/RasterOps.h"

namespace vantro {

Rect FitRect(const Rect& inner, const Rect& outer)
{
    const int iw = inner.Width(), ih = inner.Height();
    const int ow = outer.Width(), oh = outer.Height();
    if (iw <= 0 || ih <= 0)
        return {outer.left, outer.top, outer.left, outer.top};
    int width = 0, height = 0;
    // For example, inner 400x300 in outer 800x800 gives ratios 2.67 and 2, so the width binds: the
    // result is 800 by MulDiv(300, 800, 400) = 600, centred at top 100.
    if (double(oh) / ih > double(ow) / iw) {
        width = ow;
        height = MulDiv(ih, ow, iw);
    } else {
        width = MulDiv(iw, oh, ih);
        height = oh;
    }
    const int left = outer.left + (ow - width) / 2;
    const int top = outer.top + (oh - height) / 2;
    return {left, top, left + width, top + height};
}

Rect PictureToClient(const Rect& r, const Rect& pictureRect, const Rect& client, bool stretch,
                     bool stretchFine, bool center)
{
    if (stretch) {
        const Rect t = stretchFine ? FitRect(pictureRect, client) : client;
        const int pw = pictureRect.Width(), ph = pictureRect.Height();
        // Each edge scales by target size over picture size, so picture corner 0,0 lands on the
        // target's corner.
        return {t.left + MulDiv(r.left, t.Width(), pw), t.top + MulDiv(r.top, t.Height(), ph),
                t.left + MulDiv(r.right, t.Width(), pw), t.top + MulDiv(r.bottom, t.Height(), ph)};
    }
    const Rect placed = center ? r.Offset(pictureRect.left, pictureRect.top) : r;
    return placed.Intersect(pictureRect);
}

void TileDraw(Bitmap& dst, const Rect& r, const Bitmap& graphic)
{
    if (graphic.IsEmpty())
        return;
    const int gw = graphic.Width(), gh = graphic.Height();
    // Tiles 0..(width div gw) across and 0..(height div gh) down, both bounds
    // included: exactly one pattern fill of that many whole tiles.
    const Rect tiles{r.left, r.top, r.left + (r.Width() / gw + 1) * gw, r.top + (r.Height() / gh + 1) * gh};
    // The pattern is anchored at r's corner so it starts with a whole tile; for example, r 250
    // wide with gw 100 gives 3 tiles, 300 pixels.
    FillPattern(dst, tiles, graphic, r.left, r.top);
}

} // namespace vantro
