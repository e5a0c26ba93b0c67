#include "transition/ExifOrientation.h"

#include <QtEndian>

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>

namespace vantro {

namespace {

constexpr char kExifHeader[] = "Exif\0\0";
constexpr std::size_t kExifHeaderSize = sizeof kExifHeader - 1;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// A photo's Exif block fits in a JPEG segment; a larger chunk is no photo's.
constexpr quint32 kMaxExifChunk = 0xFFFF;

struct ExifDataUnref
{
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// libexif's loading option that mends the block (bit 1 of ExifDataOption,
// fixed in its interface since 0.6).
constexpr auto kMendWhileLoading = static_cast<ExifDataOption>(1 << 1);

} // namespace

int ExifBlockOrientation(const std::uint8_t* block, std::size_t size)
{
    if (!block || size <= kExifHeaderSize || std::memcmp(block, kExifHeader, kExifHeaderSize) != 0 ||
        size > 0xFFFFFFFFu)
        return 1;
    const std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (!data)
        return 1;
    // Read the block as it is: with this option (on by default) libexif adds
    // missing entries with default values and mends others, and only what
    // the camera wrote counts.
    exif_data_unset_option(data.get(), kMendWhileLoading);
    exif_data_load_data(data.get(), block, static_cast<unsigned int>(size));
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components != 1 || entry->size < 2)
        return 1;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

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
            // The chunk holds the block without the header a JPEG segment has.
            const QByteArray block = QByteArray(kExifHeader, kExifHeaderSize) + chunk;
            return ExifBlockOrientation(reinterpret_cast<const std::uint8_t*>(block.constData()),
                                        std::size_t(block.size()));
        }
        // Skip the chunk's data and its check sum.
        if (length > 0x7FFFFFFFu || !file.seek(file.pos() + qint64(length) + 4))
            return 1;
    }
}

} // namespace vantro
