#pragma once

#include "effects/PixelStyles.h"
#include "raster/Bitmap.h"

#include <QPoint>
#include <QRegion>

class QImage;
class QPainter;

namespace vantro {

// Where a widget's paint puts its pixels. When the painter's engine draws into
// a 32-bit image at one-to-one scale (a window's backing store, or a picture
// the widget is rendered into), each pixel is widened straight into that
// image, once; anything else (a scaled or unusual target) gets the pixels
// through Qt's own drawing.
class PaintTarget
{
public:
    // Takes over the painter: with a direct target it is ended at once.
    explicit PaintTarget(QPainter& painter);

    bool Direct() const { return image_ != nullptr; }

    // Puts the pixels of area (widget coordinates) on the target, taking each
    // from pixels, whose top-left corner lies at `at`. area must lie inside
    // both the widget and pixels.
    void Put(const Bitmap& pixels, QPoint at, const QRegion& area);
    // The same for a frame of a pixel style, made on the way (see
    // ComposePixelFrameWide); only on a direct target.
    void PutPixelFrame(const PixelFrame& frame, QPoint at, const QRegion& area);

private:
    // Calls fill(r, to, pitch) for each rectangle r of area (in the
    // coordinates of pixels whose corner lies at `at`) that lies inside the
    // image, with the image's word for r's corner and the image's pitch in
    // words.
    template <typename Fill> void PutRects(QPoint at, const QRegion& area, Fill fill);

    QPainter& painter_;
    QImage* image_ = nullptr;
    QPoint origin_; // the widget's corner in image_
};

} // namespace vantro
