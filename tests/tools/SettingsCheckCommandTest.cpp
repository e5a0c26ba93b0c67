// vantro-tool settings --check, on files that are wrong in each way a person
// gets a settings file wrong, and pack's warnings about the same.
#include "support/ToolRun.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro {
namespace {

// Runs vantro-tool settings --check on settings files that are each wrong in one way and checks
// the line it prints for each finding. A second test builds a saver with pack from flawed settings
// and checks that pack still builds but warns on standard error, and that checking the saver reads
// its packed settings and blobs rather than files beside it. Findings go to standard output with
// exit 1; a clean file exits 0.
TEST(SettingsCheckCommand, NamesWhatTheEngineWouldReadOtherwise)
{
    QTemporaryDir folder;
    // a.jpg must exist beside the settings file, so [Pictures] a.jpg=1 counts as found and only
    // missing.jpg is reported.
    test::WriteToolInput(folder, "a.jpg", "picture");
    const struct
    {
        const char* what;
        QByteArray settings;
        std::vector<std::string> said; // empty: clean
    } cases[] = {
        {"a clean file",
         "[Set]\r\nImageInterval=5\r\nuseeffects=1,2,\r\n[Caption]\r\nPosition=3\r\n"
         "[captions]\r\na.jpg=Hello\r\n[Pictures]\r\na.jpg=1\r\n",
         {}},
        {"a JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF", {"not a settings file: it is a JPEG picture"}},
        {"text without sections", "ImageInterval=5\r\n", {"not a settings file: it has no [section] line"}},
        {"a misspelt key",
         "[Set]\r\nImageIntervall=5\r\n",
         {"[Set] ImageIntervall: unknown key (nearest known: ImageInterval)"}},
        {"blanks around =", "[Set]\r\nImageInterval = 5\r\n", {"blanks around '=' belong to the key"}},
        {"a misspelt section",
         "[Picture]\r\na.jpg=1\r\n",
         {"[Picture]: unknown section (nearest known: [Pictures])"}},
        {"a key in the wrong section", "[Set]\r\nPosition=3\r\n", {"[Set] Position: belongs to [Caption]"}},
        {"a word as a number",
         "[Set]\r\nImageInterval=five\r\n",
         {"[Set] ImageInterval=five: is no number: read as the default 3"}},
        {"a Boolean of 2", "[Set]\r\nPlayMusic=2\r\n", {"[Set] PlayMusic=2: reads as 1"}},
        {"a Boolean word",
         "[Set]\r\nPlayMusic=yes\r\n",
         {"PlayMusic=yes: is no number: read as the default 1"}},
        {"a byte out of range", "[Set]\r\nImageSize=258\r\n", {"[Set] ImageSize=258: reads as 2"}},
        {"a hidden caption position", "[Caption]\r\nPosition=7\r\n", {"[Caption] Position=7: reads as 0"}},
        {"a style list",
         "[Set]\r\nuseeffects=3,200,abc,7\r\n",
         {"skips '200', 'abc'", "ignores '7' after the last comma"}},
        {"a key twice",
         "[Set]\r\nImageInterval=5\r\nimageinterval=6\r\n",
         {"[Set] imageinterval: given twice; the first counts"}},
        {"a picture without a file",
         "[Pictures]\r\na.jpg=1\r\nmissing.jpg=1\r\n",
         {"[Pictures] missing.jpg: no such file or blob"}},
        {"a splash without a file",
         "[Set]\r\nShowSplash=1\r\nSplashImage=gone.png\r\n",
         {"SplashImage=gone.png: no such file or blob"}},
        {"a caption for no picture",
         "[captions]\r\nb.jpg=Bee\r\n[Pictures]\r\na.jpg=1\r\n",
         {"[captions] b.jpg: no picture of that name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same Saver.ini is rewritten for every case, so no finding carries over from the
        // previous one.
        const QString path = test::WriteToolInput(folder, "Saver.ini", c.settings);
        const test::ToolRun run = test::RunTool({"settings", "--check", path});
        // Any finding makes the exit code 1; only a file with no findings exits 0.
        EXPECT_EQ(run.exitCode, c.said.empty() ? 0 : 1) << run.out << run.err;
        for (const std::string& said : c.said)
            EXPECT_NE(run.out.find(said), std::string::npos) << run.out;
        // Where a single finding is expected, the output must hold exactly one line, so one
        // mistake does not cause a second report.
        if (c.said.size() == 1) {
            EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        }
        EXPECT_EQ(run.err, "");
    }
}

TEST(SettingsCheckCommand, ChecksASaverByTheSettingsAndBlobsItsPackageHolds)
{
    QTemporaryDir folder;
    test::WriteToolInput(folder, "engine", QByteArray(4000, 'E'));
    test::WriteToolInput(folder, "a.jpg", "picture");
    const QString settings = test::WriteToolInput(
        folder, "Saver.ini", "[Set]\r\nImageIntervall=5\r\n[Pictures]\r\na.jpg=1\r\nb.jpg=1\r\n");
    const test::ToolRun pack =
        test::RunTool({"pack", "--engine", folder.filePath("engine"), "--settings", settings, "--out",
                       folder.filePath("Show.scr"), "--blob", folder.filePath("a.jpg")});
    // Built all the same, with a word about each finding.
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    // pack reports each finding as a warning prefixed with the settings file's path and still
    // exits 0.
    EXPECT_NE(pack.err.find("warning: " + settings.toStdString() + ": [Set] ImageIntervall: unknown key"),
              std::string::npos)
        << pack.err;
    EXPECT_NE(pack.err.find("[Pictures] b.jpg: no such file or blob"), std::string::npos) << pack.err;
    // a.jpg was given as a --blob, so it is found and gets no finding.
    EXPECT_EQ(pack.err.find("a.jpg:"), std::string::npos) << pack.err;

    // The picture beside the settings file is no part of the saver.
    QFile::remove(folder.filePath("a.jpg"));
    // With a.jpg removed from the folder, the check must still find it as a blob inside Show.scr
    // and still report only the missing b.jpg.
    const test::ToolRun check = test::RunTool({"settings", "--check", folder.filePath("Show.scr")});
    EXPECT_EQ(check.exitCode, 1);
    EXPECT_NE(check.out.find("ImageIntervall: unknown key"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("[Pictures] b.jpg: no such file or blob"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("a.jpg:"), std::string::npos) << check.out;

    const test::ToolRun jpeg = test::RunTool({"pack", "--engine", folder.filePath("engine"), "--settings",
                                              test::WriteToolInput(folder, "photo.jpg", "\xFF\xD8\xFF\xE0"),
                                              "--out", folder.filePath("Odd.scr")});
    // Settings that the check calls a JPEG still give a saver; pack only warns.
    EXPECT_EQ(jpeg.exitCode, 0) << jpeg.err;
    EXPECT_NE(jpeg.err.find("not a settings file: it is a JPEG picture"), std::string::npos) << jpeg.err;
}

} // namespace
} // namespace vantro
