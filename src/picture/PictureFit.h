#pragma once

#include "raster/Bitmap.h"
#include "raster/Color.h"
#include "raster/Rect.h"

#include <optional>

// The fitting steps of loading a picture: each makes a new bitmap from the
// picture and the control's size, or leaves the picture alone (nullopt).
namespace vantro {

struct PictureSize
{
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The picture to fit. Its pixels lie in `area` of `pixels`; a decoder may
// deliver them reduced, so the fit is worked out from `size`, the picture's
// own full size, and the pixels are stretched over the result.
struct PictureSource
{
    const Bitmap& pixels;
    Rect area;
    PictureSize size;
};

// The size a scaling fit gives the picture on a control of `control`: the
// width limits when pw / cw > ph / ch (as floating-point quotients), else
// the height; the other side is truncated. nullopt when the mode does not
// scale this picture (mode 0 with a picture that fits, mode 1, other modes).
std::optional<PictureSize> ScaledFitSize(PictureSize picture, PictureSize control, int imageSizeMode);

// Mode 0 shrinks a picture larger than the control to fit, mode 2 scales
// every picture to fit, mode 1 crops the centre of a larger picture into a
// control-sized bitmap; the free area is filled with `color`.
std::optional<Bitmap> FitPicture(const PictureSource& picture, PictureSize control, int imageSizeMode,
                                 Color color);

// What the picture is put on when it does not cover the control by itself.
struct Backdrop
{
    bool randomPosition = false;
    // 0 none (plain colour), 1 `picture` tiled, 2 (and anything else) stretched.
    int kind = 0;
    // Null or empty: there is nothing to draw, and the colour shows.
    const Bitmap* picture = nullptr;
};

// A control-sized bitmap with the picture at a random spot (when wanted and
// the picture is smaller than the control) or centred, over the backdrop.
// nullopt when there is neither a random spot nor a backdrop to make.
// The random spot comes from the process generator, x first.
std::optional<Bitmap> PlaceOnBackground(const Bitmap& picture, PictureSize control, Color color,
                                        const Backdrop& backdrop);

// Frames a picture smaller than `reference` (or any picture when `always`)
// in `color`: (max(reference, picture) + 3) on each axis, with the picture
// copied at half the free space + 1. A transition covers only the new
// picture's area, so the frame is what wipes out the rest of a larger
// picture shown before. nullopt when no frame is needed.
std::optional<Bitmap> PadPicture(const Bitmap& picture, PictureSize reference, bool always, Color color);

} // namespace vantro
