#include "transition/loading/PictureFile.h"

#include "picture/PictureError.h"
#include "raster/Orient.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/PngOrientation.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cstdint>

namespace vantro {

QString PictureExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fileName.indexOf(QLatin1Char('/'), dot) >= 0)
        return {};
    return fileName.mid(dot).toUpper();
}

bool FlattensOnLoad(const QString& extension)
{
    return extension != QLatin1String(".JPG") && extension != QLatin1String(".JPEG") &&
           extension != QLatin1String(".BMP");
}

Bitmap ReadImageFile(const QString& fileName, const QString& extension, Color color)
{
    const QByteArray format = extension.mid(1).toLower().toLatin1();
    if (format.isEmpty() || !QImageReader::supportedImageFormats().contains(format))
        throw PictureError("no picture reader for the extension of " + fileName.toStdString());

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError("cannot open " + fileName.toStdString() + ": " + file.errorString().toStdString());
    // Qt's PNG reader ignores the Exif chunk: its orientation is read here.
    int orientation = 1;
    if (format == "png") {
        orientation = PngOrientation(file);
        if (!file.seek(0))
            throw PictureError("cannot read " + fileName.toStdString() + ": " +
                               file.errorString().toStdString());
    }
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    // Readers that know the orientation tag of their format (TIFF) turn the
    // picture upright themselves.
    reader.setAutoTransform(true);
    if (reader.supportsOption(QImageIOHandler::ImageTransformation))
        orientation = 1;
    // Both guards: readers that tell the size up front are refused here,
    // the others by Qt when they ask for the memory.
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
    const QSize declared = reader.size();
    if (declared.isValid() && std::int64_t(declared.width()) * declared.height() > kMaxPicturePixels)
        throw PictureError("the picture in " + fileName.toStdString() + " is too large");
    const QImage image = reader.read();
    if (image.isNull())
        throw PictureError("cannot read " + fileName.toStdString() + ": " +
                           reader.errorString().toStdString());

    Bitmap picture;
    if (FlattensOnLoad(extension) && image.hasAlphaChannel()) {
        picture = Bitmap(image.width(), image.height(), color);
        QImage canvas = WrapBitmap(picture);
        QPainter(&canvas).drawImage(0, 0, image);
    } else {
        // An opaque format keeps its colour values as they are stored.
        picture = BitmapFromImage(image.convertToFormat(QImage::Format_RGB32));
    }
    if (IsTurningOrientation(orientation))
        picture = Orient(picture, picture.Bounds(), orientation);
    return picture;
}

} // namespace vantro
