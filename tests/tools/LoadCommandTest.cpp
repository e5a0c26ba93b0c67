// vantro-tool load, run as outside checks run it, against the engine's own
// loading steps run in-process.
#include "support/ToolRun.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro {
namespace {

// Runs the tool's load command in a child process and checks its output against the engine's
// loading steps run in this process on the same picture. A fixture writes a 400x300 PNG made from
// pixel coordinates into a temporary folder. The first test compares the tool's written file with
// a PictureHolder filled by PictureLoader using the same size, colour and previous picture. The
// other tests check the printed size and exit codes for the preview, caption and random-position
// switches, for bad command lines (exit 2) and for an unreadable picture (exit 1).
test::ToolRun RunLoadCommand(const QStringList& arguments)
{
    return test::RunTool(QStringList{"load"} + arguments);
}

Bitmap Picture(int width, int height)
{
    Bitmap b(width, height);
    // Each channel comes from the pixel's coordinates so that any shift or scaling shows up; the
    // std::uint8_t casts wrap, so x*5 starts over past x = 51.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, MakeColor(std::uint8_t(x * 5), std::uint8_t(y * 3), std::uint8_t(x ^ y)));
    return b;
}

class LoadCommandTest : public testing::Test
{
protected:
    // Runs before every test, so each one reads the same freshly written photo.png.
    LoadCommandTest() { EXPECT_TRUE(WrapBitmap(Picture(400, 300)).save(source, "PNG")); }
    Bitmap Output() const { return BitmapFromImage(QImage(output)); }

    // Declared before source and output because their initialisers call folder.filePath; put after
    // them, the folder would not exist yet.
    QTemporaryDir folder;
    const QString source = folder.filePath("photo.png");
    const QString output = folder.filePath("out.png");
};

TEST_F(LoadCommandTest, WritesWhatTheLoadingStepsMake)
{
    const test::ToolRun run = RunLoadCommand({source, "--size", "320x200", "--mode", "0", "--color", "255",
                                              "--previous", "500x100", "--out", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 400x300 fitted to 320x200 is 266x200; framed to 500 wide: 503x203.
    EXPECT_EQ(run.out, "503x203\n");

    // Repeats the command line in process: --previous matches SetPreviousPicture, --size matches
    // the size callback and --color matches target.color.
    PictureLoader loader;
    loader.SetPreviousPicture(PictureSize{500, 100});
    LoadTarget target;
    target.size = [] { return PictureSize{320, 200}; };
    target.color = 255;
    PictureHolder expected;
    loader.LoadPicture(expected, source, target, {});
    // The tool's file must equal the in-process result pixel for pixel, which shows the command
    // runs the same loading steps.
    EXPECT_TRUE(Output() == expected.AsBitmap());
    EXPECT_EQ(Output().Pixel(0, 0), MakeColor(255, 0, 0)); // the colour as stored: red
}

TEST_F(LoadCommandTest, PreviewCaptionAndRandomPositionAreTheControls)
{
    test::ToolRun run = RunLoadCommand({source, "--size", "640x480", "--preview", "--out", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 400x300 fills 640x480 exactly (scale 1.6), and the preview then adds 3 to each side of the
    // size, as the framing in the first test does.
    EXPECT_EQ(run.out, "643x483\n");

    run = RunLoadCommand(
        {source, "--size", "640x480", "--caption", "Quay", "--caption-position", "3", "--out", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "640x480\n");
    bool white = false;
    const Bitmap captioned = Output();
    // Looks for caption text in the bottom 80 rows, where position 3 is expected to put it.
    for (int y = 400; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            white = white || captioned.Pixel(x, y) == kWhite;
    EXPECT_TRUE(white);

    run = RunLoadCommand({source, "--size", "640x480", "--random-position", "--out", output});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // A random position moves the picture but must leave the output at the size asked for.
    EXPECT_EQ(run.out, "640x480\n");
}

TEST_F(LoadCommandTest, ReportsBadCommandLinesAndUnreadablePictures)
{
    const QStringList bad[] = {
        {source, "--out", output},                                        // no size
        {source, "--size", "320", "--out", output},                       // not WxH
        {source, "--size", "320x200"},                                    // no output
        {source, "--size", "320x200", "--out", folder.filePath("x.gif")}, // unwritable kind
        {source, "--size", "320x200", "--mode", "256", "--out", output},
        {"--size", "320x200", "--out", output}, // no file
    };
    for (const QStringList& arguments : bad) {
        const test::ToolRun run = RunLoadCommand(arguments);
        // Every bad command line exits with 2 and says why on standard error.
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.empty());
    }
    const test::ToolRun missing =
        RunLoadCommand({folder.filePath("absent.jpg"), "--size", "320x200", "--out", output});
    // A picture that cannot be read is a failure (1), not a usage error, and the message names the
    // file.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("absent.jpg"), std::string::npos);
}

} // namespace
} // namespace vantro
