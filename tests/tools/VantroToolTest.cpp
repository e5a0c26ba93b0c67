/*
 * Runs the vantro command-line tool through RunTool and checks what it prints or writes against
 * what the library computes in this process. The fixture writes noise bitmaps as image files into
 * a temporary directory and passes their paths to the tool. The frame cases are recomposed with
 * ComposeInProcess and compared pixel for pixel. Further tests cover the style list, that a seed
 * fixes a frame, the bench report format, and how refused commands exit.
 */
#include "effects/Effects.h"
#include "raster/RasterOps.h"
#include "support/NoiseBitmap.h"
#include "support/ToolRun.h"
#include "transition/compose/ComposeFrame.h"
#include "transition/loading/BitmapImage.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace vantro {
namespace {

using test::RunTool;
using test::ToolRun;

// Builds the frame the tool's frame command is expected to write. The old picture is first
// stretched to the new picture's size, so the 20 x 15 "small.bmp" becomes 40 x 30. The screen
// starts as a copy of that stretched frame and is returned after ComposeFrame has drawn the given
// style, progress and step. DiscardFrameOutput receives ComposeFrame's frame output, which this
// comparison does not need.
Bitmap ComposeInProcess(const Bitmap& old, Bitmap& picture, int style, int progress, int step)
{
    Bitmap oldFrame(picture.Width(), picture.Height());
    StretchCopy(oldFrame, oldFrame.Bounds(), old, old.Bounds());
    Bitmap screen = oldFrame.Clone();
    FrameState state{.screen = screen,
                     .oldFrame = oldFrame,
                     .picture = picture,
                     .progress = progress,
                     .step = step,
                     .style = style,
                     .pictureRect = picture.Bounds()};
    DiscardFrameOutput output;
    ComposeFrame(state, output);
    return screen;
}

class VantroToolTest : public ::testing::Test
{
protected:
    // Each test gets its own fresh directory, which QTemporaryDir removes with its contents when
    // the fixture is destroyed.
    QTemporaryDir dir;
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Write(const Bitmap& bitmap, const QString& name) const
    {
        // An ASSERT inside a void helper ends only Write, not the test; the test then fails later
        // when the tool cannot read the file.
        ASSERT_TRUE(WrapBitmap(bitmap).save(Path(name))) << name.toStdString();
    }
};

TEST_F(VantroToolTest, ListsTheStyles)
{
    const ToolRun run = RunTool({"styles"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    // Every one of the 150 styles is listed, one per line, as number, tab, name, in order 1 to
    // 150. The names come from Effects indexed by style number, so Effects[0] is not part of the
    // list.
    ASSERT_EQ(lines.size(), 150);
    EXPECT_EQ(lines[0], "1\tExpand from right");
    EXPECT_EQ(lines[32], "33\tExpand from bottom");
    EXPECT_EQ(lines[149], "150\tRotational star");
    for (int style = 1; style <= 150; ++style)
        EXPECT_EQ(lines[style - 1].toStdString(),
                  std::to_string(style) + "\t" + std::string(Effects[style].Name));
}

TEST_F(VantroToolTest, FrameMatchesTheComposition)
{
    const Bitmap old = test::NoiseBitmap(40, 30, 1), small = test::NoiseBitmap(20, 15, 3);
    Bitmap picture = test::NoiseBitmap(40, 30, 2);
    Write(old, "old.png");
    Write(small, "small.bmp");
    Write(picture, "new.png");
    struct Case
    {
        const char* oldName;
        const Bitmap* oldBitmap;
        int style, progress, step;
        const char* out;
    };
    // The cases cover PNG, BMP and PPM outputs, an upper-case extension, style 0, progress 0, and
    // step 7 instead of 4. The comparison is exact, so each output format must store the pixels
    // without loss.
    const Case cases[] = {
        {"old.png", &old, 5, 50, 4, "a.png"},       {"old.png", &old, 14, 10, 4, "b.bmp"},
        {"small.bmp", &small, 118, 30, 4, "c.ppm"}, // the old picture stretched to the new one's size
        {"old.png", &old, 0, 20, 4, "d.png"},       {"old.png", &old, 121, 64, 7, "e.PNG"},
        {"old.png", &old, 57, 0, 4, "f.png"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool({"frame", "--old", Path(c.oldName), "--new", Path("new.png"), "--style",
                                     QString::number(c.style), "--progress", QString::number(c.progress),
                                     "--step", QString::number(c.step), "--out", Path(c.out)});
        ASSERT_EQ(run.exitCode, 0) << c.out << ": " << run.err;
        // Reads the written file back through QImage, so the tool's output is checked as a saved
        // file rather than through the tool's own code.
        const Bitmap written = BitmapFromImage(QImage(Path(c.out)));
        EXPECT_EQ(written, ComposeInProcess(*c.oldBitmap, picture, c.style, c.progress, c.step)) << c.out;
    }
}

TEST_F(VantroToolTest, SeedFixesTheFrame)
{
    Write(test::NoiseBitmap(40, 30, 1), "old.png");
    Write(test::NoiseBitmap(40, 30, 2), "new.png");
    // Writes the same style 127 frame twice with seed 9 and no step. The two files must be
    // identical.
    for (const char* out : {"one.png", "two.png"}) {
        const ToolRun run = RunTool({"frame", "--old", Path("old.png"), "--new", Path("new.png"), "--style",
                                     "127", "--progress", "40", "--seed", "9", "--out", Path(out)});
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    EXPECT_EQ(QImage(Path("one.png")), QImage(Path("two.png")));
}

TEST_F(VantroToolTest, BenchPrintsOneLinePerStyle)
{
    // The style list mixes a single style, a range and an out-of-order entry. The expected styles
    // below are 1, 2, 3 and 118, so the tool must expand ranges and report the styles in ascending
    // order.
    const ToolRun run = RunTool({"bench", "--size", "32x24", "--frames", "3", "--styles", "3,1-2,118"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QStringList lines = QString::fromStdString(run.out).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // Each line is a style number, a tab, an integer, a tab, and a number with exactly two
    // decimals. Only the first field is checked against the expected style.
    const QRegularExpression format("^(\\d+)\\t\\d+\\t\\d+\\.\\d\\d$");
    const QStringList styles = {"1", "2", "3", "118"};
    for (int i = 0; i < 4; ++i) {
        const auto match = format.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(1), styles[i]);
    }
}

TEST_F(VantroToolTest, ErrorsExitWithOneLine)
{
    Write(test::NoiseBitmap(8, 6, 1), "a.png");
    const QString a = Path("a.png");
    struct Case
    {
        QStringList arguments;
        int exitCode;
    };
    // Usage errors exit with 2: a missing --out, progress 101, style 151, a non-numeric style,
    // step 0, a .jpg output, an unknown flag, an extra argument, a reversed range, an empty list
    // item, a zero size, and non-numeric frames. A missing input file and an output folder that
    // does not exist exit with 1.
    const Case cases[] = {
        {{"frame", "--old", a, "--new", a, "--style", "5", "--progress", "50"}, 2}, // no --out
        {{"frame", "--old", a, "--new", a, "--style", "5", "--progress", "101", "--out", Path("x.png")}, 2},
        {{"frame", "--old", a, "--new", a, "--style", "151", "--progress", "5", "--out", Path("x.png")}, 2},
        {{"frame", "--old", a, "--new", a, "--style", "x5", "--progress", "5", "--out", Path("x.png")}, 2},
        {{"frame", "--old", a, "--new", a, "--style", "5", "--progress", "5", "--step", "0", "--out",
          Path("x.png")},
         2},
        {{"frame", "--old", a, "--new", a, "--style", "5", "--progress", "5", "--out", Path("x.jpg")}, 2},
        {{"frame", "--old", a, "--new", a, "--style", "5", "--progress", "5", "--out", Path("x.png"),
          "--fast"},
         2},
        {{"frame", "--old", Path("missing.png"), "--new", a, "--style", "5", "--progress", "5", "--out",
          Path("x.png")},
         1},
        {{"frame", "--old", a, "--new", a, "--style", "5", "--progress", "5", "--out", Path("no/such/x.png")},
         1},
        {{"styles", "extra"}, 2},
        {{"bench", "--styles", "9-3"}, 2},
        {{"bench", "--styles", "1,,2"}, 2},
        {{"bench", "--size", "0x5"}, 2},
        {{"bench", "--frames", "many"}, 2},
    };
    // Every refused command must write its message to stderr and nothing to stdout.
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.empty()) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(run.out.empty()) << c.arguments.join(' ').toStdString();
    }
    // Several cases name x.png as output, and each of them is refused, so the file must not exist
    // afterwards.
    EXPECT_FALSE(QFile::exists(Path("x.png"))) << "a refused command writes nothing";
}

} // namespace
} // namespace vantro
