// A saver made with `vantro-tool make` from a folder as people have them
// (mixed formats, a broken file, two pictures of one name, names with "="
// and non-ASCII letters), shown full screen by the engine.
#include "PackedSaver.h"
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <map>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// The colour most of the upper half shows (the caption sits at the bottom),
// or an invalid colour when no colour covers nine in ten of its samples.
QColor UpperColour(const QImage& screen)
{
    std::map<QRgb, int> counts;
    int samples = 0;
    for (int y = 0; y < screen.height() / 2; y += 5)
        for (int x = 0; x < screen.width(); x += 5, ++samples)
            ++counts[screen.pixel(x, y) & 0xFFFFFF];
    for (const auto& [rgb, count] : counts)
        if (count * 10 >= samples * 9)
            return QColor(rgb);
    return {};
}

// Caption pixels: white ones (the caption's colour) in the band of rows.
int WhitePixels(const QImage& screen, int top, int bottom)
{
    int white = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < screen.width(); ++x)
            white += (screen.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return white;
}

TEST(MakeSaver, ShowsTheFirstPictureWithItsCaptionAndThenTheOthers)
{
    XvfbSession x(kWidth, kHeight);
    ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
    PackedSaver pictures;
    QDir(pictures.Folder()).mkpath("photos/a");
    QDir(pictures.Folder()).mkpath("photos/b");
    pictures.AddPicture("photos/1 Grün=Wiese.png", Qt::red, kWidth, kHeight);
    pictures.AddPicture("photos/a/2 same.bmp", Qt::green, kWidth, kHeight);
    pictures.AddPicture("photos/b/2 same.bmp", Qt::blue, kWidth, kHeight);
    pictures.AddFile("photos/a/3 broken.jpg", "this text is no picture");
    pictures.AddFile("photos/notes.txt", "not a picture, by its name");
    const QString saver = pictures.FilePath("Holiday.scr");

    const vantro::test::ToolRun make = vantro::test::RunTool(
        {"make", "--out", saver, "--captions", "name", "--order", "in-order", "--interval", "1", "--speed",
         "1", "--styles", "1,118", pictures.FilePath("photos")});
    ASSERT_EQ(make.exitCode, 0) << make.err;
    EXPECT_EQ(make.out.rfind(saver.toStdString() + ": 3 pictures, 0 tracks, ", 0), 0u) << make.out;
    EXPECT_EQ(std::count(make.out.begin(), make.out.end(), '\n'), 1) << make.out;
    EXPECT_NE(make.err.find("skipped " + pictures.FilePath("photos/a/3 broken.jpg").toStdString()),
              std::string::npos)
        << make.err;
    const vantro::test::ToolRun check = vantro::test::RunTool({"settings", "--check", saver});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    QProcess& run = x.Start(saver, {"/s"});
    QImage first;
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            first = x.Screenshot();
            return UpperColour(first) == QColor(Qt::red) && WhitePixels(first, kHeight / 2, kHeight) > 0;
        },
        15s))
        << "the first picture never came with its caption";
    EXPECT_EQ(WhitePixels(first, 0, kHeight / 2), 0) << "the caption sits at the bottom";
    EXPECT_GT(WhitePixels(first, kHeight / 2, kHeight), 100) << "a caption of a dozen letters";

    // The two pictures of one name are both there, each in its turn.
    std::vector<QColor> shown{Qt::red};
    XvfbSession::WaitFor(
        [&] {
            const QColor colour = UpperColour(x.Screenshot());
            if ((colour == QColor(Qt::green) || colour == QColor(Qt::blue)) && colour != shown.back())
                shown.push_back(colour);
            return shown.size() >= 3;
        },
        20s);
    EXPECT_EQ(shown, (std::vector<QColor>{Qt::red, Qt::green, Qt::blue}));
    EXPECT_EQ(run.state(), QProcess::Running);
}

} // namespace
