// vantro-tool make and the help, run as a person runs them; the saver that
// make writes is shown by the engine in tests/e2e/MakeSaverTest.cpp.
#include "builder/SaverReader.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro {
namespace {

// Runs vantro-tool's make command and its help forms as child processes and checks exit codes,
// output streams and the files left behind. The help test gives each form of --help or -h,
// top-level or after a command, and expects the usage on standard output with exit 0. The refusal
// test builds a folder with one good picture and one broken one and checks that command-line
// errors exit 2, that failures exit 1, that the message lands on standard error and that no saver
// file is ever written. The live-folder test checks the printed counts, the order of entries in
// the written saver and the caption source it records.
TEST(ToolHelp, EveryFormPrintsTheUsageOnStandardOutput)
{
    const struct
    {
        QStringList arguments;
        std::string shows;
    } cases[] = {
        {{"--help"}, "vantro-tool make --out SAVER"},
        {{"-h"}, "vantro-tool settings [--check] FILE"},
        {{"make", "--help"}, "NAME<TAB>CAPTION"},
        {{"make", "--out", "x.scr", "-h"}, "--caption-position N"},
        {{"settings", "--help"}, "docs/settings.md"},
        {{"pack", "--help"}, "usage: vantro-tool pack --engine E"},
        {{"styles", "--help"}, "usage: vantro-tool styles"},
    };
    for (const auto& c : cases) {
        const test::ToolRun run = test::RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << c.arguments.join(' ').toStdString();
        EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // Help wins over the other options: "make --out x.scr -h" prints usage and must not create
    // x.scr in the working directory.
    EXPECT_FALSE(QFile::exists("x.scr"));
}

TEST(MakeCommand, RefusesABadCommandLineWith2AndAFailureWith1WritingNothing)
{
    QTemporaryDir folder;
    const QString saver = folder.filePath("Show.scr");
    QDir(folder.path()).mkdir("empty");
    QDir(folder.path()).mkdir("pictures");
    // One readable 8x8 picture and one file of plain text named .jpg, so both the read and the
    // skip paths are met.
    QImage(8, 8, QImage::Format_RGB32).save(folder.filePath("pictures/good.png"));
    QFile broken(folder.filePath("pictures/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    const QString pictures = folder.filePath("pictures");
    const struct
    {
        QStringList arguments;
        int exitCode;
        std::string said;
    } cases[] = {
        {{"make", pictures}, 2, "missing option --out"},
        {{"make", "--out", saver}, 2, "PICTURE-OR-FOLDER"},
        {{"make", "--out", saver, "--order", "sideways", pictures}, 2, "--order must be one of in-order"},
        {{"make", "--out", saver, "--size", "huge", pictures}, 2, "--size must be one of fit"},
        {{"make", "--out", saver, "--styles", "0", pictures}, 2, "--styles"},
        {{"make", "--out", saver, "--styles", "9-3", pictures}, 2, "runs backwards"},
        {{"make", "--out", saver, "--interval", "0", pictures}, 2, "--interval"},
        {{"make", "--out", saver, "--background", "not-a-colour", pictures}, 2, "--background"},
        {{"make", "--out", saver, "--fast", pictures}, 2, "unknown option --fast"},
        {{"make", "--out", saver, folder.filePath("gone.jpg")}, 1, "gone.jpg: no such file or folder"},
        {{"make", "--out", saver, folder.filePath("empty")}, 1, "no pictures found"},
        {{"make", "--out", saver, "--music", folder.filePath("gone.mp3"), pictures}, 1, "gone.mp3"},
        {{"make", "--out", saver, "--captions", folder.filePath("gone.txt"), pictures}, 1, "gone.txt"},
        {{"make", "--out", saver, "--strict", pictures}, 1, "broken.jpg"},
        {{"make", "--out", saver, "--splash", folder.filePath("pictures/broken.jpg"), pictures},
         1,
         "--splash"},
        {{"make", "--out", saver, "--engine", folder.filePath("gone"), pictures}, 1, "--engine"},
    };
    // Whatever the case, standard output stays empty and no Show.scr is left behind, even when the
    // failure comes after the pictures have been read.
    for (const auto& c : cases) {
        const test::ToolRun run = test::RunTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(' ').toStdString() << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(QFile::exists(saver)) << c.arguments.join(' ').toStdString();
    }
}

} // namespace
// With --live a folder stays where it is, in its place among the pictures
// named: counted, not read (a broken picture in it is the show's to pass
// over), and the saver packs none of its pictures.
TEST(MakeCommand, LiveFoldersAreCountedAndWrittenInTheirPlaces)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("photos/2024");
    // The photos folder ends up holding a.png, 2024/b.png and broken.jpg, which is why the tool
    // reports 3 pictures: the subfolder is counted and the broken file is counted without being
    // read.
    for (const char* name : {"first.png", "last.png", "photos/a.png", "photos/2024/b.png"})
        QImage(8, 8, QImage::Format_RGB32).save(folder.filePath(name));
    QFile broken(folder.filePath("photos/broken.jpg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no picture");
    broken.close();
    const QString saver = folder.filePath("Live.scr");
    const test::ToolRun run = test::RunTool({"make", "--live", "--captions", "date", "--out", saver,
                                             folder.filePath("first.png"), folder.filePath("photos"),
                                             folder.filePath("last.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string photos = folder.filePath("photos").toStdString();
    // The first line reports the live folder; the summary counts first.png and last.png as the 2
    // pictures. The text after the last ", " is copied from the output itself, so the test does
    // not depend on what that part says.
    EXPECT_EQ(run.out, photos + ": live folder, 3 pictures now\n" + saver.toStdString() +
                           ": 2 pictures, 1 live folder, 0 tracks, " +
                           run.out.substr(run.out.rfind(", ") + 2));
    const SaverDocument document = OpenSaver(saver.toStdString());
    // Three entries in the order given on the command line; the live folder is stored by its path
    // with a trailing slash, not by its files.
    ASSERT_EQ(document.Pictures().size(), 3u);
    EXPECT_EQ(document.Pictures()[0].source.FileName(), "first.png");
    EXPECT_EQ(document.Pictures()[1].source.path, photos + "/");
    EXPECT_EQ(document.Pictures()[2].source.FileName(), "last.png");
    // --captions date is written into the saver as CaptionSource::PhotoDate.
    EXPECT_EQ(document.Captions(), CaptionSource::PhotoDate);

    const test::ToolRun missing =
        test::RunTool({"make", "--live", "--out", saver, folder.filePath("photos/gone")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("gone: no such file or folder"), std::string::npos) << missing.err;
    // The failed run just before it must have left the saver from the successful run in a state
    // that passes the settings check.
    const test::ToolRun check = test::RunTool({"settings", "--check", saver});
    EXPECT_EQ(check.exitCode, 0) << check.out;
}

} // namespace vantro
