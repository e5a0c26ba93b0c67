#pragma once

#include "raster/Bitmap.h"
#include "raster/Rect.h"

namespace vantro {

// The largest rectangle with the proportions of inner that fits in outer,
// centred in it; it scales up as well as down. An empty inner gives an empty
// rectangle at outer's corner.
Rect FitRect(const Rect& inner, const Rect& outer);

// Where rectangle r of the shown picture (picture coordinates) lies in the
// client area: scaled into the stretch target when stretched (the client
// area, or the fitted rectangle with stretchFine), else placed at the
// picture's corner (when centred) and clipped to the picture.
Rect PictureToClient(const Rect& r, const Rect& pictureRect, const Rect& client, bool stretch,
                     bool stretchFine, bool center);

// Copies of graphic edge to edge from the top-left corner of r: one more
// column and row than fit whole, so r is always covered (the copies may reach
// past r; dst clips them). Nothing for an empty graphic.
void TileDraw(Bitmap& dst, const Rect& r, const Bitmap& graphic);

} // namespace vantro
