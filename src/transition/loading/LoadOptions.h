#pragma once

#include "raster/Bitmap.h"
#include "transition/loading/Caption.h"

namespace vantro {

// What loading a picture file makes of it for the show. The control's owner
// (the slideshow) keeps one and hands it to every load; the control itself
// holds none of it.
struct LoadOptions
{
    // Run the fitting steps after decoding.
    bool fitOnLoad = true;
    // 0 shrinks a larger picture to fit, 1 crops its centre, 2 scales every
    // picture to fit; other values leave its size.
    int imageSizeMode = 0;
    // Pad every picture to at least the control's size.
    bool previewMode = false;
    Caption caption;
    // Put a picture smaller than the control at a random spot.
    bool randomPosition = false;
    // The backdrop composed into the picture: 0 none, 1 backgroundPicture
    // tiled, 2 stretched.
    int backgroundKind = 0;
    // Empty: there is nothing to draw, and the control's colour shows.
    Bitmap backgroundPicture;
};

} // namespace vantro
