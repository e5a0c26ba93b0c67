/*
 * Converts between Bitmap and QImage: the wrappers show the bitmap's own BGR888 rows to Qt without
 * copying, and BitmapFromImage builds a new Bitmap by flattening any alpha over black and copying
 * rows.
 */
#include "transition/loading/BitmapImage.h"

#include <QPainter>

#include <cstring>

namespace vantro {

QImage WrapBitmap(Bitmap& bitmap)
{
    if (bitmap.IsEmpty())
        return {};
    // Pitch goes in as bytes per line, so any row padding is skipped.
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Pitch(), QImage::Format_BGR888);
}

QImage WrapBitmap(const Bitmap& bitmap)
{
    if (bitmap.IsEmpty())
        return {};
    // The const constructor keeps Qt from writing through the pointer.
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Pitch(), QImage::Format_BGR888);
}

Bitmap BitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    QImage source = image;
    if (source.hasAlphaChannel()) {
        // Drawing over a black fill turns transparent pixels black.
        QImage flattened(source.size(), QImage::Format_RGB32);
        flattened.fill(Qt::black);
        flattened.setDevicePixelRatio(source.devicePixelRatio());
        QPainter(&flattened).drawImage(0, 0, source);
        source = flattened;
    }
    // BGR888 is the layout the wrappers give the bitmap.
    source = source.convertToFormat(QImage::Format_BGR888);
    Bitmap bitmap(source.width(), source.height());
    // Only pixel bytes are copied per row, as padding may differ.
    const std::size_t rowBytes = std::size_t(source.width()) * Bitmap::kBytesPerPixel;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(bitmap.Row(y), source.constScanLine(y), rowBytes);
    return bitmap;
}

} // namespace vantro
