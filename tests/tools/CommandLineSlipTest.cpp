// A slip of the keyboard on vantro-tool's command line: one line that names
// the word meant, status 2, nothing written and no file of the mistyped
// name opened.
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro {
namespace {

// Each test gets a scratch folder with one 8x8 picture in pictures/ and a file named engine for
// make's --engine.
class CommandLineSlip : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(folder.path()).mkdir("pictures"));
        ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(Path("pictures/good.png")));
        // Any bytes do as the engine: the saver is written, not run.
        test::WriteToolInput(folder, "engine", QByteArray(4000, 'E'));
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    // make, with the stand-in engine, in the scratch folder.
    test::ToolRun Make(const QStringList& arguments) const
    {
        // The tool runs in the scratch folder, so relative names such as Show.scr and pictures
        // resolve there.
        return test::RunTool(QStringList{"make", "--engine", Path("engine")} + arguments, {}, folder.path());
    }

    QTemporaryDir folder;
};

// The cases cover unknown options, mistyped values for the word lists of --captions, --order and
// --size, and a mistyped command; each must give status 2, exactly that one line on standard error
// and nothing on standard output. No file named names exists here, so "names" counts as a slip of
// "name".
TEST_F(CommandLineSlip, NamesTheOptionOrValueMeantInOneLine)
{
    const struct
    {
        QStringList arguments;
        std::string said;
    } cases[] = {
        {{"make", "--out", "Show.scr", "--intervall", "5", "pictures"},
         "vantro-tool make: unknown option --intervall; did you mean --interval?\n"},
        {{"make", "--out", "Show.scr", "--captions", "names", "pictures"},
         "vantro-tool make: --captions names: no such word or file; did you mean name?\n"},
        {{"make", "--out", "Show.scr", "--captions", "dtae", "pictures"},
         "vantro-tool make: --captions dtae: no such word or file; did you mean date?\n"},
        {{"make", "--out", "Show.scr", "--order", "shufle", "pictures"},
         "vantro-tool make: --order shufle: no such choice; did you mean shuffle?\n"},
        {{"make", "--out", "Show.scr", "--size", "orignal", "pictures"},
         "vantro-tool make: --size orignal: no such choice; did you mean original?\n"},
        {{"make", "--out", "Show.scr", "--stirct", "pictures"},
         "vantro-tool make: unknown option --stirct; did you mean --strict?\n"},
        {{"frame", "--styel", "3"}, "vantro-tool frame: unknown option --styel; did you mean --style?\n"},
        {{"load", "x.png", "--sise", "8x8"}, "vantro-tool load: unknown option --sise; did you mean --size?\n"},
        {{"pack", "--blobs", "a"}, "vantro-tool pack: unknown option --blobs; did you mean --blob?\n"},
        {{"settings", "--chek", "Saver.ini"},
         "vantro-tool settings: unknown option --chek; did you mean --check?\n"},
        {{"install", "Show.scr", "--nmae", "Show"},
         "vantro-tool install: unknown option --nmae; did you mean --name?\n"},
        {{"bench", "--frame", "3"}, "vantro-tool bench: unknown option --frame; did you mean --frames?\n"},
        {{"mkae", "--out", "Show.scr"}, "vantro-tool: unknown command 'mkae'; did you mean make?\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // RunTool is called directly rather than through Make, so frame, load, pack and the other
        // commands get only their own arguments, with no --engine added.
        const test::ToolRun run = test::RunTool(c.arguments, {}, folder.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.said);
        EXPECT_EQ(run.out, "");
    }
    // None of the make cases may leave a saver behind.
    EXPECT_FALSE(QFile::exists(Path("Show.scr")));
}

// --fast is close to no option, so no suggestion is given and the usage line follows the message.
TEST_F(CommandLineSlip, AWordNearNoneIsStillAnUnknownOptionWithTheUsage)
{
    const test::ToolRun run = Make({"--out", "Show.scr", "--fast", "pictures"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.find("did you mean"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("vantro-tool make: unknown option --fast\nusage: vantro-tool make --out SAVER"),
              std::string::npos)
        << run.err;
}

// A caption file that happens to be named like a word's slip is read as the
// file it is.
TEST_F(CommandLineSlip, ACaptionFileNamedNearAWordIsReadAsAFile)
{
    // With a file named names present, --captions reads it as a file; its good.png line matches
    // the picture, and its other.png line names one that is missing.
    test::WriteToolInput(folder, "names", "good.png\tA good one\nother.png\tNot there\n");
    const test::ToolRun run = Make({"--out", "Show.scr", "--captions", "names", "pictures"});
    // The missing picture is only a warning, so make still succeeds and writes the saver.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only a file read as captions names a picture that is not there.
    EXPECT_EQ(run.err, "vantro-tool make: names: no picture named other.png\n");
    EXPECT_TRUE(QFile::exists(Path("Show.scr")));
}

// .scr is added unless the name already ends in it, in any letter case, so Show.SCR is kept while
// show.scr.bak gets a second extension.
TEST_F(CommandLineSlip, ASaverNamedWithoutItsExtensionGetsIt)
{
    const struct
    {
        QString out;
        QString written;
    } cases[] = {
        {"Holiday", "Holiday.scr"},
        {"Summer 2024", "Summer 2024.scr"},
        {"Show.SCR", "Show.SCR"},
        {"Show.scr", "Show.scr"},
        {"show.scr.bak", "show.scr.bak.scr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out.toStdString());
        const test::ToolRun run = Make({"--out", c.out, "pictures"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // rfind with position 0 tests that standard output begins with the written name and the
        // count line.
        EXPECT_EQ(run.out.rfind(c.written.toStdString() + ": 1 picture, 0 tracks, ", 0), 0u) << run.out;
        EXPECT_TRUE(QFile::exists(Path(c.written)));
        // Removing each saver keeps the count check meaningful for the next case; QDir::Files
        // leaves out the pictures folder, so only the engine should remain.
        EXPECT_TRUE(QFile::remove(Path(c.written)));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "only the engine is left";
    }
}

} // namespace
} // namespace vantro
