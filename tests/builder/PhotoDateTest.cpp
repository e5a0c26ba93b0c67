// Date captions: the day each photo was taken, read from its Exif block when
// the saver is built.
#include "picture/PhotoDate.h"
#include "builder/SaverDocument.h"
#include "builder/SaverReader.h"
#include "builder/SaverWriter.h"
#include "package/TestFiles.h"
#include "support/ExifTestFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace vantro;
using vantro::test::PhotoWithDates;
using vantro::test::ScratchFolder;
using vantro::test::WriteBytes;

// Each case writes a photo with an original and a changed date. The original date wins, and its
// colon-separated date becomes a dashed day. With no original, the changed date is used. An
// all-zero or blank original with no changed date gives no day.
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
    // A file whose bytes hold no date block also yields an empty day.
    WriteBytes(folder / "plain.jpg", "\xFF\xD8\xFF\xD9");
    EXPECT_EQ(PhotoDate(folder / "plain.jpg"), "");
}

// The engine file is 4000 filler bytes. The build packs both pictures and writes a captions
// section with each picture's day.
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

    // ReadSaverSettings reports through fromPackage where the settings came from. Only the
    // returned settings matter here.
    bool fromPackage = false;
    const IniDocument file = ReadSaverSettings(folder / "Dates.scr", fromPackage);
    EXPECT_EQ(file.ReadString("captions", "dated.jpg", "?"), "2021-07-14");
    // Without a line the engine would show the file's name.
    EXPECT_TRUE(file.HasKey("captions", "plain.png"));
    // An empty value, not a missing key, marks a picture that has no day.
    EXPECT_EQ(file.ReadString("captions", "plain.png", "?"), "");
}

} // namespace
