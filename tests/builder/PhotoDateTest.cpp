// Date captions: the day each photo was taken, read from its Exif block when
// the saver is built.
#include "picture/PhotoDate.h"
#include "builder/SaverDocument.h"
#include "builder/SaverReader.h"
#include "builder/SaverWriter.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace vantro;
using vantro::test::ScratchFolder;
using vantro::test::WriteBytes;

// The start of a JPEG file whose Exif block records these dates (empty: not
// recorded); a date reader needs no picture data after it.
std::string PhotoWithDates(const char* original, const char* changed)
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

TEST(PhotoDate, IsTheDayTheExifBlockRecords)
{
    ScratchFolder folder;
    const struct
    {
        const char* original;
        const char* changed;
        const char* day;
    } cases[] = {
        {"2021:07:14 15:32:10", "2023:01:02 03:04:05", "2021-07-14"},
        {"", "2023:01:02 03:04:05", "2023-01-02"},
        {"0000:00:00 00:00:00", "", ""},
        {"    :  :     :  :  ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original);
        WriteBytes(folder / "p.jpg", PhotoWithDates(c.original, c.changed));
        EXPECT_EQ(PhotoDate(folder / "p.jpg"), c.day);
    }
    WriteBytes(folder / "plain.jpg", "\xFF\xD8\xFF\xD9");
    EXPECT_EQ(PhotoDate(folder / "plain.jpg"), "");
}

TEST(PhotoDate, CaptionsEachPictureWithItsDayAndThoseWithoutOneWithNothing)
{
    ScratchFolder folder;
    WriteBytes(folder / "engine", std::string(4000, 'E'));
    WriteBytes(folder / "dated.jpg", PhotoWithDates("2021:07:14 15:32:10", ""));
    WriteBytes(folder / "plain.png", "not a photo");
    SaverDocument document;
    document.AddPicture(MediaSource::File(folder / "dated.jpg"));
    document.AddPicture(MediaSource::File(folder / "plain.png"));
    document.SetCaptions(CaptionSource::PhotoDate);
    BuildSaver(document, BuildRequest{folder / "engine", folder / "Dates.scr", {}});

    bool fromPackage = false;
    const IniDocument file = ReadSaverSettings(folder / "Dates.scr", fromPackage);
    EXPECT_EQ(file.ReadString("captions", "dated.jpg", "?"), "2021-07-14");
    // Without a line the engine would show the file's name.
    EXPECT_TRUE(file.HasKey("captions", "plain.png"));
    EXPECT_EQ(file.ReadString("captions", "plain.png", "?"), "");
}

} // namespace
