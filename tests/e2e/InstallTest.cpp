// The engine installed under a prefix of its own (staged, as a package build
// stages it), run from there.
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

class Installed : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stage.isValid());
        QProcess install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DESTDIR", stage.path());
        install.setProcessEnvironment(environment);
        install.start("cmake", {"--install", vantro::test::BuildDir(), "--prefix", "/opt/vantro"});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }

    QString InStage(const QString& path) const { return stage.path() + path; }

    QTemporaryDir stage;
};

TEST_F(Installed, PutsEachFileWhereItIsLookedFor)
{
    QStringList files;
    for (QDirIterator it(stage.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next().mid(stage.path().size());
    files.sort();
    const QStringList expected = {
        "/etc/pam.d/vantroscreen",
        "/opt/vantro/bin/vantro-tool",
        "/opt/vantro/bin/vantroscreen",
        "/opt/vantro/bin/vantroscreen-builder",
        "/opt/vantro/lib/vantroscreen/mpr.so",
        "/opt/vantro/lib/vantroscreen/password.so",
        "/opt/vantro/lib/vantroscreen/vantroscreen-keeper",
        "/opt/vantro/share/applications/vantroscreen-builder.desktop",
        "/opt/vantro/share/icons/hicolor/scalable/apps/vantroscreen-builder.svg",
        "/usr/libexec/xscreensaver/vantroscreen-saver",
        "/usr/share/xscreensaver/config/vantroscreen.xml",
    };
    EXPECT_EQ(files, expected);

    QFile pam(InStage("/etc/pam.d/vantroscreen"));
    ASSERT_TRUE(pam.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pam.readAll().contains("@include common-auth")) << "the system's own authentication stack";

    // The builder's menu entry is one the desktop takes, and starts the
    // program installed beside the engine, with the icon installed for it.
    const QString entry = InStage("/opt/vantro/share/applications/vantroscreen-builder.desktop");
    QProcess validate;
    validate.start("desktop-file-validate", {entry});
    ASSERT_TRUE(validate.waitForFinished(10000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    QFile desktopEntry(entry);
    ASSERT_TRUE(desktopEntry.open(QIODevice::ReadOnly));
    const QByteArray entryText = desktopEntry.readAll();
    EXPECT_TRUE(entryText.contains("\nExec=vantroscreen-builder ")) << entryText.toStdString();
    EXPECT_TRUE(entryText.contains("\nIcon=vantroscreen-builder\n")) << entryText.toStdString();

    QProcess tool;
    tool.start(InStage("/opt/vantro/bin/vantro-tool"), {"styles"});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(tool.readAllStandardOutput().count('\n'), 150);
}

// The Debian package holds the same files, below /usr, and depends on what
// the engine loads at run time, not on anything of the build.
TEST_F(Installed, TheDebianPackageHoldsTheSameFilesAndRunTimeDependencies)
{
    QTemporaryDir packages;
    QProcess cpack;
    cpack.setWorkingDirectory(vantro::test::BuildDir());
    cpack.start("cpack", {"-G", "DEB", "-B", packages.path()});
    ASSERT_TRUE(cpack.waitForFinished(300000));
    ASSERT_EQ(cpack.exitCode(), 0) << cpack.readAllStandardError().toStdString();
    const QStringList debs = QDir(packages.path()).entryList({"vantroscreen_*.deb"});
    ASSERT_EQ(debs.size(), 1) << QDir(packages.path()).entryList().join(' ').toStdString();
    const QString deb = packages.filePath(debs.front());

    QProcess list;
    list.start("dpkg-deb", {"-c", deb});
    ASSERT_TRUE(list.waitForFinished(30000));
    QStringList files;
    for (const QString& line : QString::fromLocal8Bit(list.readAllStandardOutput()).split('\n'))
        if (line.startsWith("-"))
            files << line.section(' ', -1).mid(1); // "./usr/bin/x" -> "/usr/bin/x"
    files.sort();
    const QStringList expected = {
        "/etc/pam.d/vantroscreen",
        "/usr/bin/vantro-tool",
        "/usr/bin/vantroscreen",
        "/usr/bin/vantroscreen-builder",
        "/usr/lib/vantroscreen/mpr.so",
        "/usr/lib/vantroscreen/password.so",
        "/usr/lib/vantroscreen/vantroscreen-keeper",
        "/usr/libexec/xscreensaver/vantroscreen-saver",
        "/usr/share/applications/vantroscreen-builder.desktop",
        "/usr/share/icons/hicolor/scalable/apps/vantroscreen-builder.svg",
        "/usr/share/xscreensaver/config/vantroscreen.xml",
    };
    EXPECT_EQ(files, expected);

    QProcess fields;
    fields.start("dpkg-deb", {"-f", deb, "Depends"});
    ASSERT_TRUE(fields.waitForFinished(30000));
    const QString depends = QString::fromLocal8Bit(fields.readAllStandardOutput());
    for (const char* needed : {"libmpg123-0", "libqt6widgets6", "libqt6multimedia6", "libpam0g",
                               "libjpeg62-turbo", "libexif12", "libzip4", "gstreamer1.0-plugins-good"})
        EXPECT_TRUE(depends.contains(needed)) << needed << " missing from: " << depends.toStdString();
    EXPECT_FALSE(depends.contains("-dev")) << depends.toStdString();
}

// With the password in force, a key asks the installed password module, which
// shows its dialog: the run does not end. Had the engine not found the module
// there (its built-in folder holds none), the key would end the run at once.
TEST_F(Installed, TheEngineFindsItsPasswordModuleBesideItsOwnFolder)
{
    XvfbSession x;
    ASSERT_TRUE(x.IsRunning());
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath("Control Panel"));
    QFile desktop(config.path() + "/Control Panel/desktop.conf");
    ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
    desktop.write("[General]\nScreenSaveUsePassword=1\n");
    desktop.close();

    QProcessEnvironment environment = x.Environment();
    environment.insert("XDG_CONFIG_HOME", config.path());
    QProcess& saver = x.Start(InStage("/opt/vantro/bin/vantroscreen"), {"/s"}, environment);
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            return !x.XDoTool({"search", "--onlyvisible", "--class", "vantroscreen"}).isEmpty();
        },
        15s));
    // A key typed before the saver holds the keyboard goes nowhere: type until one asks.
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            x.XDoTool({"key", "a"});
            return !x.XDoTool({"search", "--onlyvisible", "--name", "Screen Saver"}).isEmpty();
        },
        10s))
        << "no password dialog came up";
    EXPECT_EQ(saver.state(), QProcess::Running);
}

} // namespace
