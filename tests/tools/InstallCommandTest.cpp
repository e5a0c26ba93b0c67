// vantro-tool install / uninstall, driven from outside: where the saver goes
// for the user who runs it, and one clear line for each thing that is wrong.
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using vantro::test::RunTool;

// The fixture packs Holiday.scr from the engine and a minimal Saver.ini, and points HOME and
// XDG_DATA_HOME into the scratch folder so install and uninstall touch only files there.
class InstallCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Path("home")));
        Write(Path("engine"), QByteArray(4000, 'E'));
        Write(Path("Saver.ini"), "[Pictures]\r\n");
        const auto pack = RunTool({"pack", "--engine", Path("engine"), "--settings", Path("Saver.ini"),
                                   "--out", Path("Holiday.scr")});
        ASSERT_EQ(pack.exitCode, 0) << pack.err;
        environment.insert("HOME", Path("home"));
        environment.insert("XDG_DATA_HOME", Path("data"));
        // Outside a Wayland session, whatever session runs the tests.
        environment.insert("WAYLAND_DISPLAY", "");
    }

    QString Path(const QString& name) const { return folder.filePath(name); }
    // A failed open fails the test, but ASSERT_TRUE returns only from this helper, so the calling
    // code goes on.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
    QProcessEnvironment environment;
};

// Layout checked here: the saver under XDG_DATA_HOME/vantroscreen/savers, a desktop entry under
// applications/screensavers, and a new ~/.xscreensaver.
TEST_F(InstallCommand, InstallsUnderTheFileNameInTheUsersDataFolderAndUninstalls)
{
    const auto install = RunTool({"install", Path("Holiday.scr")}, environment);
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const QString installed = Path("data/vantroscreen/savers/Holiday.scr");
    EXPECT_EQ(install.out, "installed \"Holiday\" as " + installed.toStdString() + "\n");
    EXPECT_TRUE(QFile::exists(installed));
    EXPECT_TRUE(QFile::exists(Path("data/applications/screensavers/Holiday.desktop")));
    EXPECT_TRUE(QFile::exists(Path("home/.xscreensaver")));

    // The saver is uninstalled by the name it was installed under, taken from the file name
    // Holiday.scr.
    const auto uninstall = RunTool({"uninstall", "Holiday"}, environment);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;
    // Install made the settings file: it goes as a whole.
    EXPECT_EQ(uninstall.out, "removed " + Path("home/.xscreensaver").toStdString() + "\nremoved " +
                                 Path("data/applications/screensavers/Holiday.desktop").toStdString() +
                                 "\nremoved " + installed.toStdString() + "\n");
    EXPECT_TRUE(QDir(Path("data/vantroscreen/savers")).isEmpty());
    EXPECT_TRUE(QDir(Path("data/applications/screensavers")).isEmpty());
    // Hidden entries are counted too, so this proves that ~/.xscreensaver is gone.
    EXPECT_TRUE(QDir(Path("home")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // The apostrophe and the space each become an underscore in the file name, while uninstall is
    // given the name as it was typed.
    const auto named = RunTool({"install", Path("Holiday.scr"), "--name", "Ann's show"}, environment);
    ASSERT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(QFile::exists(Path("data/vantroscreen/savers/Ann_s_show.scr")));
    EXPECT_EQ(RunTool({"uninstall", "Ann's show"}, environment).exitCode, 0);
}

TEST_F(InstallCommand, InAWaylandSessionSaysHowSwayidleStartsTheSaver)
{
    // Any non-empty WAYLAND_DISPLAY counts as a Wayland session.
    environment.insert("WAYLAND_DISPLAY", "wayland-1");
    const auto install = RunTool({"install", Path("Holiday.scr")}, environment);
    ASSERT_EQ(install.exitCode, 0) << install.err;
    const std::string installed = Path("data/vantroscreen/savers/Holiday.scr").toStdString();
    EXPECT_NE(install.out.find("\n  exec swayidle timeout 600 '" + installed + " /s'\n"), std::string::npos)
        << install.out;
}

// A settings file of the person's own keeps its other lines: uninstall says
// it took the entry out, and names each file it removed.
TEST_F(InstallCommand, UninstallSaysWhatItTookBack)
{
    // A settings file that existed before install keeps its own line, so uninstall takes out only
    // the entry.
    Write(Path("home/.xscreensaver"), "lock: True\n");
    ASSERT_EQ(RunTool({"install", Path("Holiday.scr")}, environment).exitCode, 0);
    const auto uninstall = RunTool({"uninstall", "Holiday"}, environment);
    ASSERT_EQ(uninstall.exitCode, 0) << uninstall.err;
    EXPECT_EQ(uninstall.out,
              "removed the entry \"Holiday\" from " + Path("home/.xscreensaver").toStdString() +
                  "\nremoved " + Path("data/applications/screensavers/Holiday.desktop").toStdString() +
                  "\nremoved " + Path("data/vantroscreen/savers/Holiday.scr").toStdString() + "\n");
    EXPECT_EQ(uninstall.err, "");

    // A second uninstall finds nothing: status 1, one message on standard error and nothing on
    // standard output.
    const auto again = RunTool({"uninstall", "Holiday"}, environment);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "vantro-tool uninstall: no saver is installed under the name 'Holiday'\n");
}

TEST_F(InstallCommand, SaysInOneLineWhatIsWrong)
{
    Write(Path("a-file"), "");
    struct Case
    {
        QStringList args;
        int status;
        std::string message;
        QString home;
    };
    const Case cases[] = {
        {{"install", Path("engine")}, 1, "is not a saver file", Path("home")},
        {{"install", Path("missing.scr")}, 1, "missing.scr is not a file that can be read", Path("home")},
        {{"install", Path("Holiday.scr"), "--name", "a/b"}, 1, "the name 'a/b' holds a '/'", Path("home")},
        {{"uninstall", "Nothing"}, 1, "no saver is installed under the name 'Nothing'", Path("home")},
        {{"install", Path("Holiday.scr")},
         1,
         "cannot make the folder " + Path("a-file").toStdString(),
         Path("a-file")},
        {{"install"}, 2, "expected exactly one SAVER", Path("home")},
        {{"uninstall", "a", "b"}, 2, "expected exactly one NAME", Path("home")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Each case starts from an environment holding only HOME and an empty XDG_DATA_HOME, so
        // the data folder is looked for under HOME; for the folder case HOME is a plain file, so
        // no folder can be made below it.
        QProcessEnvironment env;
        env.insert("HOME", c.home);
        env.insert("XDG_DATA_HOME", ""); // below the home
        const auto run = RunTool(c.args, env);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // Errors with status 1 must be a single line, while status 2 is a usage error and may
        // carry more lines.
        if (c.status == 1) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}

} // namespace
