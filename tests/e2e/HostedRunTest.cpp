// A full-screen run hosted by a screen-saver program: inside the window the
// host names in XSCREENSAVER_WINDOW, ended by the host.
#include "PackedSaver.h"
#include "Unprivileged.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// The X screen and the saver's picture share this size, so the picture fills the screen; the
// host's window at 200x150+60+40 covers x 60 to 259 and y 40 to 189, which puts the point
// (150,100) inside it and (10,10) and (300,230) outside.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Counts a pixel as red when red is high and green and blue are low, not only at exactly 255,0,0.
bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 50 && qBlue(pixel) < 50;
}

class HostedRun : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        saver.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        // The packed saver's settings text, with CRLF line ends, enables a single style and lists
        // the one picture, so whatever is drawn is red.
        path = saver.Pack("[Set]\r\nImageInterval=1\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n"
                          "[Pictures]\r\nred.bmp=1\r\n");
        ASSERT_FALSE(path.isEmpty());
    }

    XvfbSession x{kWidth, kHeight};
    PackedSaver saver;
    QString path;
};

TEST_F(HostedRun, DrawsInTheHostsWindowTakesNoInputAndEndsWithTheWindow)
{
    // The host's window: a plain window of another program, moved away from
    // the origin so that the picture is seen to land inside it.
    QProcess& host = x.Start("xmessage", {"-name", "host", "-geometry", "200x150+60+40", "the host"});
    QString id;
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            // The search may print several ids, one per line; the first is taken. Empty output
            // leaves the id empty, and the wait goes on.
            id = x.XDoTool({"search", "--onlyvisible", "--name", "host"}).split('\n').first();
            return !id.isEmpty();
        },
        10s));
    const QString geometry = x.XDoTool({"getwindowgeometry", id});

    QProcessEnvironment environment = x.Environment();
    // xdotool prints the id in decimal, and the variable carries it in hex with a 0x prefix:
    // 4194305 becomes 0x400001.
    environment.insert("XSCREENSAVER_WINDOW", "0x" + QString::number(id.toULongLong(), 16));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(path, {"-root"});
    ASSERT_TRUE(run.waitForStarted(5000));
    QImage screen;
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            screen = x.Screenshot();
            return IsRed(screen.pixel(150, 100));
        },
        15s))
        << "the picture never showed in the host's window " << geometry.toStdString();
    EXPECT_FALSE(IsRed(screen.pixel(10, 10))) << "outside the host's window";
    EXPECT_FALSE(IsRed(screen.pixel(300, 230))) << "outside the host's window";

    // A key and a click are sent; the run must still be going 1.5 seconds later, because input
    // belongs to the host.
    x.XDoTool({"key", "a"});
    x.XDoTool({"mousemove", "100", "100", "click", "1"});
    EXPECT_FALSE(run.waitForFinished(1500)) << "the host owns input: no key or click ends the run";

    // While the run lasts, its pictures sit in this folder under the runtime directory; once it
    // ends, the folder must be empty.
    const QString workFolder = environment.value("XDG_RUNTIME_DIR") + "/Qorvex";
    EXPECT_TRUE(FilesIn(workFolder).contains("red.bmp"));
    // Killing the host destroys its window, which must end the run normally with exit code 0.
    host.kill();
    ASSERT_TRUE(run.waitForFinished(5000)) << "the run outlived its host's window";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(FilesIn(workFolder).isEmpty()) << FilesIn(workFolder).join(' ').toStdString();
}

TEST_F(HostedRun, UnderTheRealXScreenSaverShowsThePictureAndEndsOnDeactivate)
{
    if (QStandardPaths::findExecutable("xscreensaver").isEmpty())
        GTEST_SKIP() << "xscreensaver is not installed";
    const Unprivileged user;
    if (!user.reason.isEmpty())
        GTEST_SKIP() << user.reason.toStdString();

    // A home of the user's own, reachable by that user: the saver file and
    // xscreensaver's settings go there.
    QTemporaryDir home("/tmp/vantro-xscreensaver-XXXXXX");
    ASSERT_TRUE(home.isValid());
    const QString saverPath = home.filePath("Show.scr");
    ASSERT_TRUE(QFile::copy(path, saverPath));
    // The copy becomes executable by its owner and readable and executable by others, so the
    // unprivileged user can start it.
    QFile::setPermissions(saverPath, QFile::permissions(saverPath) | QFileDevice::ExeOwner |
                                         QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString runtime = home.filePath("runtime");
    ASSERT_TRUE(QDir().mkpath(runtime));
    // The runtime directory is left owner-only, as a user's XDG runtime directory is expected to
    // be.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile settings(home.filePath(".xscreensaver"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // One mode with entry 0 picks the only program listed; with lock, splash and fades off and a
    // 30-minute timeout, only the -activate command starts the saver.
    settings.write(("mode: one\nselected: 0\nlock: False\nsplash: False\nfade: False\nunfade: False\n"
                    "timeout: 0:30:00\nprograms: " +
                    saverPath + " -root \\n\n")
                       .toLocal8Bit());
    settings.close();
    for (const QString& p : {home.path(), saverPath, runtime, settings.fileName()})
        user.Give(p);

    // A fresh environment, not the inherited one, so the daemon and its clients see only these
    // values.
    QProcessEnvironment environment;
    environment.insert("HOME", home.path());
    environment.insert("DISPLAY", x.Display());
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("PATH", "/usr/bin:/bin");
    const auto command = [&](const QString& what) {
        QProcess client;
        client.setProcessEnvironment(environment);
        user.Start(client, "xscreensaver-command", {what});
        // True only when the client finishes within 10 seconds with exit code 0, so WaitFor keeps
        // retrying until the daemon answers.
        return client.waitForFinished(10000) && client.exitCode() == 0;
    };

    QProcess daemon;
    daemon.setProcessEnvironment(environment);
    user.Start(daemon, "xscreensaver", {"--no-splash"});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    const QString workFolder = runtime + "/Qorvex";
    bool shown = false;
    // The daemon answers once it has started.
    if (XvfbSession::WaitFor([&] { return command("-activate"); }, 15s))
        shown =
            XvfbSession::WaitFor([&] { return IsRed(x.Screenshot().pixel(kWidth / 2, kHeight / 2)); }, 20s);
    EXPECT_TRUE(shown) << "xscreensaver's window never showed the saver's picture";
    EXPECT_TRUE(FilesIn(workFolder).contains("red.bmp"));

    EXPECT_TRUE(command("-deactivate"));
    const auto saverRuns = [&] {
        // A process counts as the saver when its /proc command line begins with the saver's path;
        // arguments there are NUL-separated, so the path is a plain prefix.
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().startsWith(saverPath.toLocal8Bit()))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !saverRuns(); }, 10s))
        << "deactivating did not end the saver";
    EXPECT_TRUE(FilesIn(workFolder).isEmpty()) << FilesIn(workFolder).join(' ').toStdString();

    // Terminate first; if the daemon does not stop within 5 seconds, kill it.
    daemon.terminate();
    if (!daemon.waitForFinished(5000)) {
        daemon.kill();
        daemon.waitForFinished(5000);
    }
}

} // namespace
