#pragma once

#include "picture/PictureFit.h"
#include "raster/Bitmap.h"
#include "raster/Rect.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantro {

// A decoded picture. Decoded at full size, its pixels are `bitmap`, all of
// it. Decoded reduced (for a picture about to be shrunk), they lie in `area`
// of the decoder's own buffer, which the next decode reuses.
struct DecodedPicture
{
    Bitmap bitmap;
    PictureSize size; // the picture's full size, as its header gives it
    bool reduced = false;
    Rect area;
};

// JPEG files through libjpeg(-turbo). One decoder serves many pictures: it
// keeps its pixel buffer from one to the next, while each file is read by a
// decompressor of its own, so nothing of one file decides how the next reads.
// A broken file raises PictureError and never ends the process; the
// decoder stays usable after it.
class JpegDecoder
{
public:
    // Given a picture's full size, the size it is about to be shrunk to, or
    // nullopt when it keeps its size.
    using FittedSize = std::function<std::optional<PictureSize>(PictureSize full)>;

    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    // path is in the file system's encoding. nullopt when the file does not
    // exist. A picture whose Exif block says the camera was held turned comes
    // out upright, its size as it stands. When fittedSize shrinks the picture
    // by 2x or more, the picture is decoded at the smallest of libjpeg's
    // scales M/8 that still gives at least the fitted size: most of the
    // decoding work, and of the memory, is then never spent.
    std::optional<DecodedPicture> Decode(const std::string& path, const FittedSize& fittedSize = {});

    // The buffer that reduced pictures are decoded into.
    const Bitmap& ReducedPixels() const { return reduced_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    Bitmap reduced_;
};

} // namespace vantro
