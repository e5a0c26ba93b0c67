// A saver installed with `vantro-tool install`, as the user who runs the
// screen saver: listed in xscreensaver's programs and started by it, listed
// by mate-screensaver through its desktop entry and started by it, each time
// drawing its picture in the screen saver's window; uninstalled, the user's
// settings file is as it was.
#include "PackedSaver.h"
#include "Unprivileged.h"
#include "support/StopProcess.h"
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
const QString kName = "Red Show";

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 50 && qBlue(pixel) < 50;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class InstalledSaver : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!user.reason.isEmpty())
            GTEST_SKIP() << user.reason.toStdString();
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        saver.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        const QString packed = saver.Pack("[Set]\r\nImageInterval=1\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n"
                                          "[Pictures]\r\nred.bmp=1\r\n");
        ASSERT_FALSE(packed.isEmpty());
        // A home of the user's own, reachable by that user, with the saver
        // file it installs from.
        ASSERT_TRUE(home.isValid());
        QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
        saverFile = home.filePath("Red Show.scr");
        ASSERT_TRUE(QFile::copy(packed, saverFile));
        runtime = home.filePath("runtime");
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        for (const QString& p : {home.path(), saverFile, runtime})
            user.Give(p);
        environment.insert("HOME", home.path());
        environment.insert("DISPLAY", x.Display());
        environment.insert("XDG_RUNTIME_DIR", runtime);
        environment.insert("PATH", "/usr/bin:/bin");
        installed = home.filePath(".local/share/vantroscreen/savers/Red_Show.scr");
    }

    // Runs a command as the user; its exit status (-1 when it did not end).
    int AsUser(const QString& program, const QStringList& args, QByteArray* output = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        user.Start(process, program, args);
        if (!process.waitForFinished(30000)) {
            StopProcess(process, 1000);
            return -1;
        }
        if (output)
            *output = process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    int Tool(const QStringList& args, QByteArray* output = nullptr)
    {
        return AsUser(vantro::test::BuildDir() + "/vantro-tool", args, output);
    }

    bool SaverRuns() const
    {
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().startsWith(installed.toLocal8Bit()))
                return true;
        }
        return false;
    }

    bool ShowsRed() const
    {
        return XvfbSession::WaitFor([&] { return IsRed(x.Screenshot().pixel(kWidth / 2, kHeight / 2)); },
                                    20s);
    }

    const Unprivileged user;
    XvfbSession x{kWidth, kHeight};
    PackedSaver saver;
    QTemporaryDir home{"/tmp/vantro-install-XXXXXX"};
    QString saverFile;
    QString runtime;
    QString installed;
    QProcessEnvironment environment;
};

TEST_F(InstalledSaver, XScreenSaverListsAndRunsItAndUninstallGivesBackTheSettings)
{
    if (QStandardPaths::findExecutable("xscreensaver").isEmpty())
        GTEST_SKIP() << "xscreensaver is not installed";
    // The user's own settings, two hacks listed: the saver comes third.
    const QByteArray settings = "# mine\nmode:\t\tone\nselected:\t0\nlock:\t\tFalse\nsplash:\t\tFalse\n"
                                "fade:\t\tFalse\nunfade:\t\tFalse\ntimeout:\t0:30:00\n"
                                "programs:\t\t\t\t\t\t\t\t      \\\n"
                                "\t\t\t\tno-such-hack-one --root\t\t\t    \\n\\\n"
                                "-\t\t\t\tno-such-hack-two --root\t\t\t    \\n\\\n\n"
                                "pointerHysteresis:  10\n";
    const QString settingsPath = home.filePath(".xscreensaver");
    ASSERT_TRUE(Write(settingsPath, settings));
    user.Give(settingsPath);

    QByteArray output;
    ASSERT_EQ(Tool({"install", saverFile}, &output), 0) << output.toStdString();
    ASSERT_TRUE(QFile::exists(installed)) << output.toStdString();

    QProcess daemon;
    daemon.setProcessEnvironment(environment);
    user.Start(daemon, "xscreensaver", {"--no-splash"});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // The daemon answers once it has started; the third entry is the saver.
    const bool selected = XvfbSession::WaitFor(
        [&] {
            return AsUser("xscreensaver-command", {"-select", "3"}) == 0;
        },
        15s);
    EXPECT_TRUE(selected);
    EXPECT_TRUE(selected && ShowsRed()) << "xscreensaver's window never showed the installed saver's picture";
    EXPECT_TRUE(SaverRuns());
    EXPECT_EQ(AsUser("xscreensaver-command", {"-deactivate"}), 0);
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !SaverRuns(); }, 10s))
        << "deactivating did not end the saver";
    StopProcess(daemon, 5000);

    ASSERT_EQ(Tool({"uninstall", kName}, &output), 0) << output.toStdString();
    EXPECT_EQ(Read(settingsPath), settings);
    EXPECT_FALSE(QFile::exists(installed));
    EXPECT_FALSE(QFile::exists(home.filePath(".local/share/applications/screensavers/Red_Show.desktop")));
}

// mate-screensaver starts programs of its own folders only (the hack folder
// of xscreensaver among them), so the desktop entry starts the launcher that
// `cmake --install` puts there. The test gives mate-screensaver the built
// launcher in that folder through a private mount, which takes root.
TEST_F(InstalledSaver, MateScreenSaverListsAndRunsIt)
{
    for (const char* program :
         {"mate-screensaver", "mate-screensaver-command", "dbus-run-session", "unshare"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    if (!user.AsRoot())
        GTEST_SKIP() << "putting the launcher in the screen saver's folder takes root";
    const QString hackFolder = VANTRO_XSCREENSAVER_HACK_DIR;
    if (!QDir(hackFolder).exists())
        GTEST_SKIP() << hackFolder.toStdString() << " is missing";

    QByteArray output;
    ASSERT_EQ(Tool({"install", saverFile}, &output), 0) << output.toStdString();

    QTemporaryDir launcherFolder;
    ASSERT_TRUE(QFile::copy(vantro::test::BuildDir() + "/vantroscreen-saver",
                            launcherFolder.filePath("vantroscreen-saver")));
    for (const QString& p : {launcherFolder.path(), launcherFolder.filePath("vantroscreen-saver")})
        QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadOther | QFileDevice::ExeOther);
    // mate-screensaver's settings: this one theme (named by its desktop
    // entry's file), no lock, no idle start.
    const QString keyfile = home.filePath(".config/glib-2.0/settings/keyfile");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyfile).path()));
    ASSERT_TRUE(Write(keyfile, "[org/mate/screensaver]\nmode='single'\nthemes=['screensavers-Red_Show"
                               "']\nlock-enabled=false\nidle-activation-enabled=false\n"));
    for (const QString& p : {home.filePath(".config"), home.filePath(".config/glib-2.0"),
                             home.filePath(".config/glib-2.0/settings"), keyfile})
        user.Give(p);
    environment.insert("GSETTINGS_BACKEND", "keyfile");

    // On a session bus of its own: start the screen saver, activate it once
    // it answers, and end it when the test closes the standard input.
    const QString session = "mate-screensaver --no-daemon & pid=$!\n"
                            "i=0; until mate-screensaver-command --query >/dev/null 2>&1; do\n"
                            "  i=$((i+1)); [ $i -gt 150 ] && break; sleep 0.1; done\n"
                            "mate-screensaver-command --activate\n"
                            "read line\n"
                            "kill $pid; wait $pid\n";
    QStringList inner = user.Command("dbus-run-session", {"--", "sh", "-c", session});
    const QString mount = "mount --bind \"$1\" \"$2\" || exit 3; shift 2; exec \"$@\"";
    QProcess screenSaver;
    screenSaver.setProcessEnvironment(environment);
    screenSaver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    screenSaver.start("unshare", QStringList{"--mount", "--propagation", "private", "--", "sh", "-c", mount,
                                             "sh", launcherFolder.path(), hackFolder} +
                                     inner);
    ASSERT_TRUE(screenSaver.waitForStarted(5000));
    EXPECT_TRUE(ShowsRed()) << "mate-screensaver's window never showed the installed saver's picture";
    EXPECT_TRUE(SaverRuns());

    screenSaver.closeWriteChannel();
    EXPECT_TRUE(screenSaver.waitForFinished(15000));
    StopProcess(screenSaver, 1000);
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !SaverRuns(); }, 10s))
        << "the saver outlived its screen saver";

    ASSERT_EQ(Tool({"uninstall", kName}, &output), 0) << output.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(".xscreensaver"))) << "install made it, uninstall takes it";
}

} // namespace
