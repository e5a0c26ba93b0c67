#pragma once

#include "picture/JpegDecoder.h"
#include "picture/PictureFit.h"
#include "raster/Color.h"
#include "raster/Rect.h"
#include "transition/loading/LoadOptions.h"

#include <QString>

#include <functional>
#include <optional>

namespace vantro {

class PictureHolder;

// The control a picture is loaded for.
struct LoadTarget
{
    // The control's size, read anew at each step: a control that takes the
    // size of every picture given to it changes size during the load.
    std::function<PictureSize()> size;
    // The control takes the size of every picture assigned to it. A JPEG is
    // then never decoded reduced: its full size reaches the control first.
    bool sizeFollowsPicture = false;
    Color color = kWhite; // fill colour of every bitmap made here
};

// Loads picture files into a control's picture and fits them for the show.
// It keeps what one load leaves for the next: the previous picture's size
// and the decoder's buffers.
class PictureLoader
{
public:
    // Decodes the file by its extension into picture (flattened over color
    // where the format may be transparent). A JPEG name whose file does not
    // exist leaves picture as it is. Raises PictureError on a file that
    // cannot be read.
    void LoadPictureFile(PictureHolder& picture, const QString& fileName, Color color);

    // Decodes the file, then (with options.fitOnLoad) fits it, places it on its
    // backdrop, draws the caption and pads it to the previous picture's size,
    // assigning each new bitmap to picture. Never raises: a failing step ends
    // the load there, and picture keeps what the steps before it made.
    void LoadPicture(PictureHolder& picture, const QString& fileName, const LoadTarget& target,
                     const LoadOptions& options) noexcept;

    // (0, 0, width, height) of the last fitted picture.
    const Rect& ImageRect() const { return imageRect_; }
    // The size of the picture loaded before, once there is one.
    std::optional<PictureSize> PreviousPicture() const { return previousPicture_; }
    void SetPreviousPicture(std::optional<PictureSize> size) { previousPicture_ = size; }

private:
    void RunLoadSteps(PictureHolder& picture, const QString& fileName, const LoadTarget& target,
                      const LoadOptions& options);
    std::optional<DecodedPicture> Decode(const QString& fileName, Color color,
                                         const JpegDecoder::FittedSize& fittedSize);

    JpegDecoder jpeg_;
    Rect imageRect_;
    // Only the previous picture's size is ever used, so only that is kept.
    std::optional<PictureSize> previousPicture_;
};

} // namespace vantro
