#include "transition/PaintTarget.h"

#include "raster/PixelConvert.h"
#include "raster/RasterOps.h"
#include "transition/BitmapImage.h"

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

template <typename Widen> void PaintTarget::PutRows(QPoint at, const QRegion& area, Widen widen)
{
    // Only what lies inside the image: a widget may reach past its window.
    const QRegion visible = area.translated(origin_) & QRect(QPoint(0, 0), image_->size());
    const int pitch = int(image_->bytesPerLine());
    // The image's own memory: a backing store is not shared, so asking for
    // writable bits makes no copy.
    uchar* bits = image_->bits();
    const QPoint shift = origin_ + at;
    for (const QRect& r : visible)
        for (int y = r.top(); y <= r.bottom(); ++y)
            widen(y - shift.y(), r.left() - shift.x(), r.width(),
                  reinterpret_cast<std::uint32_t*>(bits + std::ptrdiff_t(y) * pitch) + r.left());
}

void PaintTarget::Put(const Bitmap& pixels, QPoint at, const QRegion& area)
{
    if (image_ == nullptr) {
        const QImage image = WrapBitmap(pixels);
        for (const QRect& r : area)
            painter_.drawImage(r.topLeft(), image, r.translated(-at));
        return;
    }
    PutRows(at, area, [&pixels](int y, int x, int count, std::uint32_t* to) {
        WidenPixels(pixels.Row(y) + std::ptrdiff_t(x) * Bitmap::kBytesPerPixel, to, count);
    });
}

void PaintTarget::PutFade(const Bitmap& oldFrame, const Bitmap& picture, int percent, QPoint at,
                          const QRegion& area)
{
    assert(image_ != nullptr && "PutFade: only a direct target makes the fade on the way");
    PutRows(at, area, [&](int y, int x, int count, std::uint32_t* to) {
        BlendFrameRowWide(oldFrame, picture, percent, y, x, count, to);
    });
}

} // namespace vantro
