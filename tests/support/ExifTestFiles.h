#pragma once

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantro::test {

// The start of a JPEG file whose Exif block records these dates (empty: not
// recorded); a date reader needs no picture data after it.
inline std::string PhotoWithDates(const char* original, const char* changed)
{
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    const auto add = [&](ExifIfd ifd, ExifTag tag, const char* date) {
        if (!*date)
            return;
        ExifEntry* entry = exif_entry_new();
        exif_content_add_entry(data->ifd[ifd], entry);
        exif_entry_initialize(entry, tag);
        std::memcpy(entry->data, date, std::min<std::size_t>(entry->size, std::strlen(date) + 1));
        exif_entry_unref(entry);
    };
    add(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, original);
    add(EXIF_IFD_0, EXIF_TAG_DATE_TIME, changed);
    unsigned char* block = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &block, &size);
    exif_data_unref(data);
    std::string jpeg = "\xFF\xD8\xFF\xE1";
    jpeg += char((size + 2) >> 8);
    jpeg += char((size + 2) & 0xFF);
    jpeg.append(reinterpret_cast<const char*>(block), size);
    std::free(block);
    return jpeg + "\xFF\xD9";
}

} // namespace vantro::test
