#include "transition/loading/PngOrientation.h"

#include "picture/ExifOrientation.h"

#include <QtEndian>

namespace vantro {

namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// A photo's Exif block fits in a JPEG segment; a larger chunk is no photo's.
constexpr quint32 kMaxExifChunk = 0xFFFF;

} // namespace

int PngOrientation(QIODevice& file)
{
    if (file.read(8) != QByteArray(kPngSignature, 8))
        return 1;
    for (;;) {
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return 1;
        const quint32 length = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4);
        // The Exif chunk must come before the picture data; past it there is
        // nothing to find.
        if (type == "IDAT" || type == "IEND")
            return 1;
        if (type == "eXIf") {
            if (length > kMaxExifChunk)
                return 1;
            const QByteArray chunk = file.read(length);
            if (chunk.size() != qsizetype(length))
                return 1;
            return ExifChunkOrientation(reinterpret_cast<const std::uint8_t*>(chunk.constData()),
                                        std::size_t(chunk.size()));
        }
        // Skip the chunk's data and its check sum.
        if (length > 0x7FFFFFFFu || !file.seek(file.pos() + qint64(length) + 4))
            return 1;
    }
}

} // namespace vantro
