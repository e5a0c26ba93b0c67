#include "transition/PaintTarget.h"

#include "raster/PixelConvert.h"
#include "transition/BitmapImage.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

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

void PaintTarget::Put(const Bitmap& pixels, QPoint at, const QRegion& area)
{
    if (image_ == nullptr) {
        const QImage image = WrapBitmap(pixels);
        for (const QRect& r : area)
            painter_.drawImage(r.topLeft(), image, r.translated(-at));
        return;
    }
    // Only what lies inside the image: a widget may reach past its window.
    const QRegion visible = area.translated(origin_) & QRect(QPoint(0, 0), image_->size());
    const int pitch = int(image_->bytesPerLine());
    // The image's own memory: a backing store is not shared, so asking for
    // writable bits makes no copy.
    uchar* bits = image_->bits();
    const QPoint shift = origin_ + at;
    for (const QRect& r : visible) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const std::uint8_t* from =
                pixels.Row(y - shift.y()) + std::ptrdiff_t(r.left() - shift.x()) * Bitmap::kBytesPerPixel;
            auto* to = reinterpret_cast<std::uint32_t*>(bits + std::ptrdiff_t(y) * pitch) + r.left();
            WidenPixels(from, to, r.width());
        }
    }
}

} // namespace vantro
