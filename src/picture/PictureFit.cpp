#include "picture/PictureFit.h"

#include "raster/Random.h"
#include "raster/RasterOps.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace vantro {

std::optional<PictureSize> ScaledFitSize(PictureSize picture, PictureSize control, int imageSizeMode)
{
    const int pw = picture.width, ph = picture.height, cw = control.width, ch = control.height;
    if (pw <= 0 || ph <= 0)
        return std::nullopt;
    const bool scale = imageSizeMode == 2 || (imageSizeMode == 0 && (pw > cw || ph > ch));
    if (!scale)
        return std::nullopt;
    // The quotients below divide by the control's sides: a control without
    // area has nothing to fit to, and the load stops here.
    if (cw <= 0 || ch <= 0)
        throw std::domain_error("cannot fit a picture to a control without area");
    const double widthRatio = double(pw) / double(cw);
    const double heightRatio = double(ph) / double(ch);
    // A side truncated to nothing still keeps one pixel: a very long, thin
    // picture stays visible instead of becoming an empty bitmap.
    if (widthRatio > heightRatio)
        return PictureSize{cw, std::max(1, int(double(ph) / widthRatio))};
    return PictureSize{std::max(1, int(double(pw) / heightRatio)), ch};
}

std::optional<Bitmap> FitPicture(const PictureSource& picture, PictureSize control, int imageSizeMode,
                                 Color color)
{
    if (const std::optional<PictureSize> size = ScaledFitSize(picture.size, control, imageSizeMode)) {
        // The stretch covers every pixel, so no fill is needed first.
        Bitmap fitted(size->width, size->height);
        StretchCopy(fitted, fitted.Bounds(), picture.pixels, picture.area);
        return fitted;
    }
    const int pw = picture.size.width, ph = picture.size.height, cw = control.width, ch = control.height;
    if (imageSizeMode != 1 || (pw <= cw && ph <= ch))
        return std::nullopt;
    assert(picture.area.Width() == pw && picture.area.Height() == ph &&
           "a picture cropped unscaled must be delivered at its full size");
    // Per axis: a larger picture gives up its middle, a smaller one is
    // centred; halvings truncate.
    const int srcX = pw > cw ? (pw - cw) / 2 : 0, dstX = pw > cw ? 0 : (cw - pw) / 2, w = std::min(pw, cw);
    const int srcY = ph > ch ? (ph - ch) / 2 : 0, dstY = ph > ch ? 0 : (ch - ph) / 2, h = std::min(ph, ch);
    Bitmap cropped(cw, ch, color);
    const Rect source = Rect{srcX, srcY, srcX + w, srcY + h}.Offset(picture.area.left, picture.area.top);
    StretchCopy(cropped, Rect{dstX, dstY, dstX + w, dstY + h}, picture.pixels, source);
    return cropped;
}

std::optional<Bitmap> PlaceOnBackground(const Bitmap& picture, PictureSize control, Color color,
                                        const Backdrop& backdrop)
{
    const int pw = picture.Width(), ph = picture.Height(), cw = control.width, ch = control.height;
    const bool atRandom = backdrop.randomPosition && (pw < cw || ph < ch);
    if (!atRandom && backdrop.kind == 0)
        return std::nullopt;
    const bool hasBackdrop = backdrop.picture && !backdrop.picture->IsEmpty();
    Bitmap placed(cw, ch, backdrop.kind == 0 || !hasBackdrop ? color : kBlack);
    if (backdrop.kind == 1 && hasBackdrop)
        FillPattern(placed, placed.Bounds(), *backdrop.picture, 0, 0);
    else if (backdrop.kind != 0 && hasBackdrop)
        StretchCopy(placed, placed.Bounds(), *backdrop.picture, backdrop.picture->Bounds());
    int x = (cw - pw) / 2, y = (ch - ph) / 2;
    if (atRandom) {
        // Random of an empty range is 0; x is drawn before y.
        x = Random(cw - pw);
        y = Random(ch - ph);
    }
    Draw(placed, x, y, picture);
    return placed;
}

std::optional<Bitmap> PadPicture(const Bitmap& picture, PictureSize reference, bool always, Color color)
{
    const int pw = picture.Width(), ph = picture.Height();
    if (!always && reference.width <= pw && reference.height <= ph)
        return std::nullopt;
    Bitmap padded(std::max(reference.width, pw) + 3, std::max(reference.height, ph) + 3, color);
    Draw(padded, (padded.Width() - pw) / 2 + 1, (padded.Height() - ph) / 2 + 1, picture);
    return padded;
}

} // namespace vantro
