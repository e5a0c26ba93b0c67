// vantro-tool pack, driven from outside as the demo and users drive it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun
{
    int status = -1;
    QByteArray error;
};

ToolRun Pack(const QStringList& arguments)
{
    // A runtime folder of its own keeps the tool quiet about a missing one.
    static const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime.path());
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(qEnvironmentVariable("VANTRO_BUILD_DIR") + "/vantro-tool", QStringList{"pack"} + arguments);
    if (!tool.waitForFinished(60000))
        return {};
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardError()};
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PackCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("VANTRO_BUILD_DIR")) << "VANTRO_BUILD_DIR names the build folder";
        Write(Path("engine"), engine);
        Write(Path("Saver.ini"), "[Set]\r\nScrName=Packed\r\n[Pictures]\r\na.jpg=1\r\n");
        Write(Path("a.jpg"), QByteArray(20000, 'a'));
        Write(Path("song.mp3"), song);
    }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
    const QByteArray engine = QByteArray(4000, 'E');
    const QByteArray song = QByteArray("ID3") + QByteArray(3000, '\x11');
};

TEST_F(PackCommand, AppendsTheBlobsAndThePackageToTheEngine)
{
    const ToolRun run = Pack({"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("Show.scr"),
                          "--blob", Path("a.jpg"), "--raw-blob", Path("song.mp3")});

    ASSERT_EQ(run.status, 0) << run.error.constData();
    const QByteArray saver = Read(Path("Show.scr"));
    EXPECT_TRUE(saver.startsWith(engine));
    EXPECT_EQ(saver.mid(engine.size(), 4), QByteArray("PK\x03\x04")) << "the picture comes zipped first";
    const qsizetype songAt = saver.indexOf(song);
    ASSERT_GT(songAt, engine.size()) << "the raw blob lies in the saver as it is, after the zipped one";
    const QByteArray tail = saver.mid(songAt + song.size());
    EXPECT_TRUE(tail.startsWith("#qorvex#Saver.ini**PK\x03\x04")) << "the package follows the last blob";
    EXPECT_EQ(saver.count("#qorvex#"), 1);
}

TEST_F(PackCommand, ABadCommandLineExitsWith2)
{
    const QStringList cases[] = {
        {},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "--zip", "a"},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "stray"},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out"},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun run = Pack(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.error.startsWith("vantro-tool pack: ")) << run.error.constData();
    }
    EXPECT_FALSE(QFile::exists(Path("x")));
}

TEST_F(PackCommand, AFailureExitsWith1OnOneLineAndLeavesNoSaver)
{
    const QStringList cases[] = {
        {"--engine", Path("missing"), "--settings", Path("Saver.ini"), "--out", Path("x")},
        {"--engine", Path("engine"), "--settings", Path("missing.ini"), "--out", Path("x")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "--blob", Path("none")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("x"), "--blob", Path("a.jpg"),
         "--raw-blob", Path("a.jpg")},
        {"--engine", Path("engine"), "--settings", Path("Saver.ini"), "--out", Path("no-folder/x")},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun run = Pack(arguments);
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.error.startsWith("vantro-tool pack: ")) << run.error.constData();
        EXPECT_EQ(run.error.count('\n'), 1) << run.error.constData();
    }
    EXPECT_FALSE(QFile::exists(Path("x")));
}

} // namespace
