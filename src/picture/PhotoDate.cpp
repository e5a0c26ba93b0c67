#include "picture/PhotoDate.h"

#include <libexif/exif-data.h>

#include <memory>

namespace vantro {

namespace {

struct ExifDataUnref
{
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// "YYYY:MM:DD HH:MM:SS" as cameras write it, to "YYYY-MM-DD"; empty for a
// value that is not such a date (cameras without a clock write blanks or
// zeros).
std::string DayOf(const ExifEntry* entry)
{
    if (!entry || entry->format != EXIF_FORMAT_ASCII || entry->size < 10)
        return {};
    const std::string text(reinterpret_cast<const char*>(entry->data), 10);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool separator = i == 4 || i == 7;
        if (separator ? text[i] != ':' : (text[i] < '0' || text[i] > '9'))
            return {};
    }
    if (text.compare(0, 4, "0000") == 0 || text.compare(5, 2, "00") == 0 || text.compare(8, 2, "00") == 0)
        return {};
    return text.substr(0, 4) + "-" + text.substr(5, 2) + "-" + text.substr(8, 2);
}

} // namespace

std::string PhotoDate(const std::string& path)
{
    const std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new_from_file(path.c_str()));
    if (!data)
        return {};
    for (const auto& [ifd, tag] : {std::pair{EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL},
                                   std::pair{EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED},
                                   std::pair{EXIF_IFD_0, EXIF_TAG_DATE_TIME}}) {
        std::string day = DayOf(exif_content_get_entry(data->ifd[ifd], tag));
        if (!day.empty())
            return day;
    }
    return {};
}

} // namespace vantro
