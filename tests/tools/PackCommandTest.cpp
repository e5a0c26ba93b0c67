// vantro-tool pack, driven from outside as the demo and users drive it.
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Drives vantro-tool pack as a child process and inspects the bytes of the saver it writes. SetUp
// writes a fake engine, a settings file, a 20000-byte picture and a song that starts with a
// marker, all in a temporary folder. The first test checks the layout: engine first, then the
// zipped blob, then the raw blob unchanged, then the package after one marker. The other two tests
// check that usage errors exit 2 and other failures exit 1, each with a message starting
// "vantro-tool pack: ", and that no output file is left.
vantro::test::ToolRun Pack(const QStringList& arguments)
{
    return vantro::test::RunTool(QStringList{"pack"} + arguments);
}

// ASSERT_TRUE needs a function returning void; a failed open returns from Write only, and the test
// itself goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    // An unreadable file gives an empty array, so later checks fail on content instead of on a
    // crash.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PackCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        Write(Path("engine"), engine);
        Write(Path("Saver.ini"), "[Set]\r\nScrName=Packed\r\n[Pictures]\r\na.jpg=1\r\n");
        Write(Path("a.jpg"), QByteArray(20000, 'a'));
        Write(Path("song.mp3"), song);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    const QByteArray engine = QByteArray(4000, 'E');
    // The leading "ID3" and the filler byte make the song's bytes easy to find again with indexOf
    // in the packed saver.
    const QByteArray song = QByteArray("ID3") + QByteArray(3000, '\x11');
};

TEST_F(PackCommand, AppendsTheBlobsAndThePackageToTheEngine)
{
    const vantro::test::ToolRun run = Pack({"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out",
                              Path("Show.scr"), "--blob", Path("a.jpg"), "--raw-blob", Path("song.mp3")});

    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QByteArray saver = Read(Path("Show.scr"));
    EXPECT_TRUE(saver.startsWith(engine));
    // The --blob picture is stored zipped directly after the engine, so the zip entry header must
    // start right where the engine ends.
    EXPECT_EQ(saver.mid(engine.size(), 4), QByteArray("PK\x03\x04")) << "the picture comes zipped first";
    const qsizetype songAt = saver.indexOf(song);
    ASSERT_GT(songAt, engine.size()) << "the raw blob lies in the saver as it is, after the zipped one";
    const QByteArray tail = saver.mid(songAt + song.size());
    // The package comes right after the raw blob: the marker, the settings file's name, then a zip
    // entry.
    EXPECT_TRUE(tail.startsWith("#qorvex#Saver.ini**PK\x03\x04")) << "the package follows the last blob";
    // The marker appears exactly once, so nothing in the blobs or the engine can be mistaken for
    // where the package starts.
    EXPECT_EQ(saver.count("#qorvex#"), 1);
}

TEST_F(PackCommand, ABadCommandLineExitsWith2)
{
    // Cases: no arguments, no --out, an unknown --zip option, a stray positional argument, and
    // --out with no value.
    const QStringList cases[] = {
        {},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "--zip", "a"},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "stray"},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out"},
    };
    for (const QStringList& arguments : cases) {
        const vantro::test::ToolRun run = Pack(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        // rfind with start 0 only matches at position 0, so this is a prefix check.
        EXPECT_TRUE(run.err.rfind("vantro-tool pack: ", 0) == 0) << run.err;
    }
    EXPECT_FALSE(QFile::exists(Path("x")));
}

TEST_F(PackCommand, AFailureExitsWith1OnOneLineAndLeavesNoSaver)
{
    // Cases: missing engine, missing settings, missing blob, the same file given as both a zipped
    // and a raw blob, and an output folder that does not exist.
    const QStringList cases[] = {
        {"--engine", Path("missing"), "--settings", Path("Saver.ini"), "--out", Path("x")},
        {"--engine", Path("engine"), "--settings", Path("missing.ini"), "--out", Path("x")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "--blob",
         Path("none")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "--blob",
         Path("a.jpg"), "--raw-blob", Path("a.jpg")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("no-folder/x")},
    };
    for (const QStringList& arguments : cases) {
        const vantro::test::ToolRun run = Pack(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.rfind("vantro-tool pack: ", 0) == 0) << run.err;
        // Exactly one newline means the failure is reported on a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    EXPECT_FALSE(QFile::exists(Path("x")));
}

} // namespace
