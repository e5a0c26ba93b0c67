#include "transition/PresentBuffer.h"

#include "raster/PixelConvert.h"
#include "transition/BitmapImage.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace vantro {

namespace {

// The image the painter draws into and where the buffer's origin lies in it,
// when the buffer's pixels can be written there as they are.
QImage* DirectTarget(const QPainter& painter, QPoint& origin)
{
    QPaintDevice* device = painter.device();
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

void PresentBuffer(QPainter& painter, const Bitmap& buffer, const QRegion& area)
{
    QPoint origin;
    QImage* target = DirectTarget(painter, origin);
    if (target == nullptr) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QImage pixels = WrapBitmap(buffer);
        for (const QRect& r : area)
            painter.drawImage(r.topLeft(), pixels, r);
        painter.end();
        return;
    }
    painter.end();
    // Only what lies inside the target: a widget may reach past the window.
    const QRegion visible = area.translated(origin) & QRect(QPoint(0, 0), target->size());
    const int pitch = int(target->bytesPerLine());
    // The image's own memory: the backing store is not shared, so no copy is
    // made by asking for writable bits.
    uchar* bits = target->bits();
    for (const QRect& r : visible) {
        const int width = r.width();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const std::uint8_t* from =
                buffer.Row(y - origin.y()) + std::ptrdiff_t(r.left() - origin.x()) * Bitmap::kBytesPerPixel;
            auto* to = reinterpret_cast<std::uint32_t*>(bits + std::ptrdiff_t(y) * pitch) + r.left();
            WidenPixels(from, to, width);
        }
    }
}

} // namespace vantro
