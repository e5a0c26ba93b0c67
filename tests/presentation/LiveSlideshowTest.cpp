// The slideshow of a picture list that names a folder: the pictures found
// there are shown and captioned as packed ones are, with the photo's date
// read when it is shown.
#include "transition/ControlTestSupport.h"

#include "package/RunContext.h"
#include "package/TestFiles.h"
#include "support/ExifTestFiles.h"
#include "presentation/Slideshow.h"
#include "transition/TransitionControl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>


namespace vantro::test {
namespace {

class LiveSlideshowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        context.settings.EffectSpeed2 = 1;
        context.settings.ImageInterval = 100000;
        context.settings.ImageSequence = 0;
        context.settings.Position = 3;
        context.exeFolder = Path("");
        owner.resize(64, 48);
        owner.show();
    }

    std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

    // A photo's start, with the day it was taken in its Exif block: all a
    // caption needs.
    void MakePhoto(const std::string& name, const char* taken)
    {
        QDir().mkpath(QString::fromStdString(Path(name)).section('/', 0, -2));
        WriteBytes(Path(name), PhotoWithDates(taken, ""));
    }

    // The caption of the first picture the show takes.
    QString FirstCaption()
    {
        Slideshow show(context, owner, false);
        show.Timer().stop();
        EXPECT_TRUE(WaitUntil([&] {
            show.Tick();
            return !show.CurrentFile().empty();
        }));
        return show.Options().caption.text;
    }

    QTemporaryDir dir;
    RunContext context;
    QWidget owner;
};

TEST_F(LiveSlideshowTest, PicturesFoundInAFolderAreCaptionedByNameOrByTheDayTheyWereTaken)
{
    MakePhoto("photos/2021/Beach.jpg", "2021:03:04 10:11:12");
    context.settings.Pictures = {Path("photos/")};
    struct Case
    {
        const char* settings;
        QString caption;
    };
    const Case cases[] = {
        {"", "Beach"},
        {"[Live]\r\nCaptions=date\r\n", "2021-03-04"},
        {"[Live]\r\nCaptions=name\r\n", "Beach"},
        // A caption of its own, by its file name, still wins.
        {"[Live]\r\nCaptions=date\r\n[captions]\r\nBeach.jpg=Our beach\r\n", "Our beach"},
    };
    for (const Case& c : cases) {
        context.settingsFile.SetText(c.settings);
        EXPECT_EQ(FirstCaption(), c.caption) << c.settings;
    }
}

} // namespace
} // namespace vantro::test
