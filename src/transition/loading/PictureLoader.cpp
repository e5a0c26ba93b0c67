/*
 * Turns a picture file into what the transition control shows. Decode picks the decoder by
 * extension, and RunLoadSteps then fits the picture, places it on a backdrop, captions it and pads
 * it. Each step's bitmap is assigned to the holder, so a step that throws leaves the last good
 * one. LoadPicture wraps those steps so that nothing escapes, and frees memory after every load.
 * Between loads the object keeps the JPEG decoder, whose reduced pixels the fit reads, the fitted
 * picture's rect and the previous picture's size.
 */
#include "transition/loading/PictureLoader.h"

#include "raster/FrameMemory.h"
#include "transition/loading/PictureFile.h"
#include "transition/loading/PictureHolder.h"

#include <QFile>

#include <cassert>

namespace vantro {

void PictureLoader::LoadPictureFile(PictureHolder& picture, const QString& fileName, Color color)
{
    // An empty fitting function asks the JPEG decoder for the full picture; when Decode gives
    // nothing, picture keeps what it held.
    if (std::optional<DecodedPicture> decoded = Decode(fileName, color, {}))
        picture.Assign(std::move(decoded->bitmap));
}

std::optional<DecodedPicture> PictureLoader::Decode(const QString& fileName, Color color,
                                                    const JpegDecoder::FittedSize& fittedSize)
{
    const QString extension = PictureExtension(fileName);
    // The JPEG decoder gets the name in the platform's file-name encoding.
    if (extension == QLatin1String(".JPG") || extension == QLatin1String(".JPEG"))
        return jpeg_.Decode(QFile::encodeName(fileName).toStdString(), fittedSize);
    DecodedPicture decoded;
    decoded.bitmap = ReadImageFile(fileName, extension, color);
    // Other formats always decode at full size, so the whole bitmap is both the picture's size and
    // its area.
    decoded.size = {decoded.bitmap.Width(), decoded.bitmap.Height()};
    decoded.area = decoded.bitmap.Bounds();
    return decoded;
}

void PictureLoader::LoadPicture(PictureHolder& picture, const QString& fileName, const LoadTarget& target,
                                const LoadOptions& options) noexcept
{
    try {
        RunLoadSteps(picture, fileName, target, options);
    } catch (...) {
        // A picture that cannot be loaded is skipped: the show goes on with
        // what the control holds.
    }
    // Runs after a failed load as well as a finished one.
    ReleaseFreedMemory();
}

void PictureLoader::RunLoadSteps(PictureHolder& picture, const QString& fileName, const LoadTarget& target,
                                 const LoadOptions& options)
{
    const int mode = options.imageSizeMode;
    const Color color = target.color;

    JpegDecoder::FittedSize fittedSize;
    if (options.fitOnLoad && !target.sizeFollowsPicture) {
        // The control's size is read once, here, for the decoder to choose a reduced decode. A
        // control with no area yields nullopt, which keeps the picture full size.
        fittedSize = [control = target.size(), mode](PictureSize full) -> std::optional<PictureSize> {
            if (control.width <= 0 || control.height <= 0)
                return std::nullopt;
            return ScaledFitSize(full, control, mode);
        };
    }
    std::optional<DecodedPicture> decoded = Decode(fileName, color, fittedSize);
    // A reduced picture is only a step on the way to its fitted size, and
    // goes to the control fitted; a full one goes to it as decoded.
    const bool reduced = decoded && decoded->reduced;
    if (decoded && !reduced)
        picture.Assign(std::move(decoded->bitmap));
    if (!options.fitOnLoad)
        return;

    std::optional<Bitmap> fitted;
    if (reduced) {
        // The fit reads the decoder's reduced pixels within decoded->area, with the picture's full
        // size passed alongside.
        fitted =
            FitPicture({jpeg_.ReducedPixels(), decoded->area, decoded->size}, target.size(), mode, color);
        assert(fitted && "a picture is decoded reduced only when its fit shrinks it");
    } else {
        // Without a decode, this fits whatever the holder already held.
        const Bitmap& current = picture.AsBitmap();
        fitted = FitPicture({current, current.Bounds(), {current.Width(), current.Height()}}, target.size(),
                            mode, color);
    }
    if (fitted)
        picture.Assign(std::move(*fitted));
    // Recorded before backdrop, caption and padding enlarge the picture; the caption is placed
    // against this height.
    imageRect_ = Rect::FromSize(picture.Width(), picture.Height());

    const Backdrop backdrop{options.randomPosition, options.backgroundKind, &options.backgroundPicture};
    if (std::optional<Bitmap> placed = PlaceOnBackground(picture.AsBitmap(), target.size(), color, backdrop))
        picture.Assign(std::move(*placed));

    if (std::optional<Bitmap> captioned =
            RenderCaption(picture.AsBitmap(), target.size(), color, options.caption, imageRect_.Height()))
        picture.Assign(std::move(*captioned));

    // The first picture of a show is compared with itself.
    const PictureSize current{picture.Width(), picture.Height()};
    if (!previousPicture_)
        previousPicture_ = current;

    // With a backdrop every picture covers the whole control anyway.
    if (options.backgroundKind != 0)
        return;
    // Preview pads to the control; otherwise the picture is padded against the previous picture's
    // size, e.g. 1024x768 for an 800x600 picture that follows a 1024x768 one.
    const PictureSize reference = options.previewMode ? target.size() : *previousPicture_;
    std::optional<Bitmap> padded = PadPicture(picture.AsBitmap(), reference, options.previewMode, color);
    // The next load compares with this picture's size before padding; with a backdrop, the return
    // above leaves previousPicture_ as it was.
    previousPicture_ = current;
    if (padded)
        picture.Assign(std::move(*padded));
}

} // namespace vantro
