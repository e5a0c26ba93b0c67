#include "picture/ExifOrientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vantro {

namespace {

constexpr char kExifHeader[] = "Exif\0\0";
constexpr std::size_t kExifHeaderSize = sizeof kExifHeader - 1;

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

int ExifChunkOrientation(const std::uint8_t* chunk, std::size_t size)
{
    if (!chunk)
        return 1;
    std::vector<std::uint8_t> block(kExifHeader, kExifHeader + kExifHeaderSize);
    block.insert(block.end(), chunk, chunk + size);
    return ExifBlockOrientation(block.data(), block.size());
}

} // namespace vantro
