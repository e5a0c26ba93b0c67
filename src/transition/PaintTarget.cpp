#include "transition/PaintTarget.h"

#include "raster/PixelConvert.h"
#include "transition/loading/BitmapImage.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <cassert>
#include <cmath>

namespace vantro {

namespace {

// The image the painter's engine draws into and where the widget's corner
// lies in it, when pixels can be written there as they are.
QImage* DirectImage(const QPainter& painter, QPoint& origin)
{
    // A widget's painter reports the widget as its device, while its engine
    // draws into the window's backing store.
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    if (image->devicePixelRatio() != 1.0)
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx()) ||
        transform.dy() != std::floor(transform.dy()))
        return nullptr;
    origin = QPoint(int(transform.dx()), int(transform.dy()));
    return image;
}

} // namespace

PaintTarget::PaintTarget(QPainter& painter) : painter_(painter)
{
    image_ = DirectImage(painter, origin_);
    if (image_ != nullptr)
        painter_.end();
    else
        painter_.setCompositionMode(QPainter::CompositionMode_Source);
}

template <typename Fill> void PaintTarget::PutRects(QPoint at, const QRegion& area, Fill fill)
{
    // Only what lies inside the image: a widget may reach past its window.
    const QRegion visible = area.translated(origin_) & QRect(QPoint(0, 0), image_->size());
    const std::ptrdiff_t pitch = image_->bytesPerLine() / 4;
    // The image's own memory: a backing store is not shared, so asking for
    // writable bits makes no copy.
    auto* words = reinterpret_cast<std::uint32_t*>(image_->bits());
    const QPoint shift = origin_ + at;
    for (const QRect& r : visible)
        fill(Rect{r.left() - shift.x(), r.top() - shift.y(), r.right() + 1 - shift.x(),
                  r.bottom() + 1 - shift.y()},
             words + std::ptrdiff_t(r.top()) * pitch + r.left(), pitch);
}

void PaintTarget::Put(const Bitmap& pixels, QPoint at, const QRegion& area)
{
    if (image_ == nullptr) {
        const QImage image = WrapBitmap(pixels);
        for (const QRect& r : area)
            painter_.drawImage(r.topLeft(), image, r.translated(-at));
        return;
    }
    PutRects(at, area, [&pixels](const Rect& r, std::uint32_t* to, std::ptrdiff_t pitch) {
        for (int y = r.top; y < r.bottom; ++y, to += pitch)
            WidenPixels(pixels.Row(y) + std::ptrdiff_t(r.left) * Bitmap::kBytesPerPixel, to, r.Width());
    });
}

void PaintTarget::PutPixelFrame(const PixelFrame& frame, QPoint at, const QRegion& area)
{
    assert(image_ != nullptr && "PutPixelFrame: only a direct target makes the frame on the way");
    PutRects(at, area, [&frame](const Rect& r, std::uint32_t* to, std::ptrdiff_t pitch) {
        ComposePixelFrameWide(frame, r, to, pitch);
    });
}

} // namespace vantro
