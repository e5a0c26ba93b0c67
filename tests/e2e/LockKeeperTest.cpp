// A locked run's show is a process of its own under the lock keeper: whatever
// becomes of it, the screen stays covered and held, and the password alone
// ends the run.
#include "LockedSaver.h"
#include "PackedSaver.h"

#include <QElapsedTimer>

#include <functional>
#include <vector>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Whether the process runs (a zombie has ended).
bool Alive(qint64 pid)
{
    // A missing stat file, meaning the process is gone and reaped, counts as not alive.
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name sits in parentheses and may itself contain spaces or ')', so the last ')'
    // marks its end. In "42 (show) Z 1 …" the text after it trims to "Z …", whose first letter
    // means a zombie.
    const int end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 1).trimmed().left(1) != "Z";
}

TEST_F(LockedSaver, TheShowCrashedOrKilledLeavesTheScreenLockedAndComesBack)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    // The keeper is the saver's own process, and the show is taken to be its first child.
    const qint64 keeper = saver.processId();
    // A crash first, then a kill that the show cannot catch; each must leave the lock in place.
    for (const int signal : {SIGSEGV, SIGKILL}) {
        SCOPED_TRACE(signal);
        qint64 show = 0;
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] {
                const QList<qint64> children = ChildrenOf(keeper);
                show = children.isEmpty() ? 0 : children.front();
                return show != 0;
            },
            10s))
            << "the keeper runs no show";
        ASSERT_EQ(::kill(static_cast<pid_t>(show), signal), 0);
        // Waits until the show is gone or left as a zombie.
        ASSERT_TRUE(XvfbSession::WaitFor([&] { return !Alive(show); }, 5s));
        EXPECT_TRUE(InputHeld()) << "the input was let go with the show";
        EXPECT_TRUE(SaverWindowUp()) << "the screen was bared with the show";
        EXPECT_EQ(saver.state(), QProcess::Running);
        // A first child with a different pid means a new show has been started.
        EXPECT_TRUE(XvfbSession::WaitFor(
            [&] {
                const QList<qint64> children = ChildrenOf(keeper);
                return !children.isEmpty() && children.front() != show;
            },
            5s))
            << "the show was not started again";
    }
    // The password still ends everything, the show with it.
    const QList<qint64> shows = ChildrenOf(keeper);
    x.XDoTool({"key", "a"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogReady(); }, 5s));
    x.XDoTool({"type", "correct horse"});
    x.XDoTool({"key", "Return"});
    ASSERT_TRUE(saver.waitForFinished(8000)) << "the right password did not end the run";
    // Status 0 here, against 1 when no lock could be held.
    EXPECT_EQ(saver.exitCode(), 0);
    // Every child seen before the unlock must end within three seconds of it.
    for (const qint64 show : shows)
        EXPECT_TRUE(XvfbSession::WaitFor([&] { return !Alive(show); }, 3s)) << "a show outlived the lock";
    EXPECT_FALSE(x.KeyboardHeldElsewhere());
}

// A keeper killed outright cannot run any cleanup of its own, yet its show must still end.
TEST_F(LockedSaver, TheShowEndsWhenTheKeeperIsKilled)
{
    QProcess& saver = StartLockedSaver();
    // Waits until the keeper has a child before taking the first one as the show.
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return !ChildrenOf(saver.processId()).isEmpty(); }, 10s));
    const qint64 show = ChildrenOf(saver.processId()).front();
    saver.kill();
    ASSERT_TRUE(saver.waitForFinished(3000));
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !Alive(show); }, 3s)) << "the show outlived its keeper";
}

// A second lock beside a running one exits with 1 and "not locked", and the first run carries on.
TEST_F(LockedSaver, ALockAskedForBesideAnotherRunSaysThatItIsNotLocked)
{
    QProcess& first = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    QProcess& second = x.Start(LockTestEngine(), {"/s"}, SaverEnvironment(), QProcess::SeparateChannels);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(second.readAllStandardError().contains("not locked"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// Five milliseconds between keys, sent right after the "a" that asks for the dialog.
TEST_F(LockedSaver, KeysTypedRightAfterTheOneThatAsksGoIntoTheDialog)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    // A fast typist: the password follows the key that asks for it at once,
    // before the dialog is on screen.
    x.XDoTool({"key", "--delay", "5", "a", "c", "o", "r", "r", "e", "c", "t", "space", "h", "o", "r", "s",
               "e", "Return"});
    EXPECT_TRUE(saver.waitForFinished(8000)) << "keys typed before the dialog came were lost";
}

TEST_F(LockedSaver, APasswordInEitherSelectionCannotBePastedIntoTheDialog)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    // Another program offers the password in both selections.
    for (const char* selection : {"clipboard", "primary"}) {
        // Started with -quiet, xclip stays running and serves the selection from what is written
        // to it.
        QProcess& offer = x.Start("xclip", {"-quiet", "-selection", selection});
        offer.write("correct horse");
        offer.closeWriteChannel();
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] {
                // The selection must really hold the text before pasting it is tried.
                return x.Run("xclip", {"-o", "-selection", selection}) == "correct horse";
            },
            5s));
    }
    // Three ways to paste: Ctrl+V, Shift+Insert, and middle clicks at three points across the
    // dialog.
    const std::vector<std::function<void(const QString&)>> pastes = {
        [&](const QString&) {
            x.XDoTool({"key", "ctrl+v"});
        },
        [&](const QString&) {
            x.XDoTool({"key", "shift+Insert"});
        },
        [&](const QString& dialog) {
            const QRect area = DialogGeometry();
            // Points at 30, 50 and 70 percent of the width, at half the height; for a 300 by 100
            // dialog that gives 90, 150 and 210 across, 50 down.
            for (const double across : {0.3, 0.5, 0.7}) {
                x.XDoTool({"mousemove", "--window", dialog, QString::number(int(area.width() * across)),
                           QString::number(area.height() / 2)});
                x.XDoTool({"click", "2"});
            }
        },
    };
    for (std::size_t way = 0; way < pastes.size(); ++way) {
        SCOPED_TRACE(way);
        x.XDoTool({"key", "a"});
        ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogReady(); }, 5s));
        pastes[way](Dialog());
        x.XDoTool({"key", "Return"});
        // Still running after three seconds means the pasted text did not unlock.
        EXPECT_FALSE(saver.waitForFinished(3000)) << "a pasted password opened the lock";
        // The dialog closes after the refusal before the next way is tried.
        ASSERT_TRUE(XvfbSession::WaitFor([&] { return !DialogUp(); }, 10s));
    }
}

TEST_F(LockedSaver, WhereInputCannotBeHeldALockEndsWithALineAndStatus1)
{
    const std::vector<std::vector<std::pair<const char*, const char*>>> places = {
        {{"QT_QPA_PLATFORM", "offscreen"}},
        {{"QT_QPA_PLATFORM", "minimal"}},
        // X grabs hold nothing of what the Wayland clients beside XWayland
        // get: even sent to X11, a Wayland session's lock is the
        // compositor's, and this one cannot be reached.
        {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
    };
    for (const auto& place : places) {
        // The trace names the last value of each case: "offscreen", "minimal" or "wayland-0".
        SCOPED_TRACE(place.back().second);
        QProcessEnvironment environment = SaverEnvironment();
        for (const auto& [variable, value] : place)
            environment.insert(variable, value);
        QProcess& saver = x.Start(LockTestEngine(), {"/s"}, environment, QProcess::SeparateChannels);
        ASSERT_TRUE(saver.waitForFinished(10000));
        EXPECT_EQ(saver.exitCode(), 1);
        const QString said = QString::fromLocal8Bit(saver.readAllStandardError()).trimmed();
        // Only the last line of standard error is checked, since earlier lines may hold other
        // output.
        EXPECT_TRUE(said.section('\n', -1).contains("the screen is not locked")) << said.toStdString();
        EXPECT_FALSE(SaverWindowUp());
    }
}

class LockedShowOnTwoMonitors : public LockedSaver
{
protected:
    LockedShowOnTwoMonitors() : LockedSaver(2) {}

    void SetUp() override
    {
        // Checked before the base SetUp, so the test is skipped without starting any X server.
        if (::geteuid() != 0)
            GTEST_SKIP() << "an X server with several monitors (the dummy video driver) needs root";
        LockedSaver::SetUp();
    }
};

TEST_F(LockedShowOnTwoMonitors, ThePicturesFillTheFirstMonitorAndAreMirroredOnTheSecond)
{
    PackedSaver packed;
    packed.AddPicture("green.bmp", Qt::green, 800, 600);
    // Packed for the lock test engine; ImageSameMonitor=1 with one 800 by 600 green picture.
    const QString path =
        packed.Pack("[Set]\r\nImageSameMonitor=1\r\n[Pictures]\r\ngreen.bmp=1\r\n", LockTestEngine());
    ASSERT_FALSE(path.isEmpty());
    QProcess& saver = x.Start(path, {"/s"}, SaverEnvironment());
    const auto green = [](QRgb pixel) {
        return qGreen(pixel) > 200 && qRed(pixel) < 50 && qBlue(pixel) < 50;
    };
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            // 400,300 and 1200,300 are the middles of the first and second monitors.
            return !screen.isNull() && green(screen.pixel(400, 300)) && green(screen.pixel(1200, 300));
        },
        20s))
        << "the locked show is not on both monitors";
    EXPECT_TRUE(InputHeld());
    EXPECT_EQ(saver.state(), QProcess::Running);
}

TEST_F(LockedShowOnTwoMonitors, AMonitorSwitchedOnWhileLockedIsCoveredAtOnce)
{
    // The second monitor is switched off before the window is mapped where it will be.
    ASSERT_TRUE(x.Xrandr({"--output", "DUMMY1", "--off"}));
    // Another program's window on the monitor that is off.
    QProcess& mapper = StartAttacker({"map", "800"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return mapper.canReadLine(); }, 10s));
    StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));

    // Switched back on at 800,0 with the mode named "800x600_test".
    ASSERT_TRUE(x.Xrandr({"--output", "DUMMY1", "--mode", "800x600_test", "--pos", "800x0"}));
    QElapsedTimer sinceOn;
    sinceOn.start();
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !HasRed(x.Screenshot()); }, 3s))
        << "the monitor switched on shows another program's window";
    // Covered within 1.5 s of the switch, not only before the three-second limit.
    EXPECT_LT(sinceOn.elapsed(), 1500);
    XvfbSession::WaitFor([] { return false; }, 500ms);
    EXPECT_FALSE(HasRed(x.Screenshot()));
}

TEST_F(LockedShowOnTwoMonitors, AMonitorMovedWhileLockedIsCoveredAtOnce)
{
    // A small second monitor low beside the first; another program's window
    // partly where it is about to go.
    ASSERT_TRUE(x.SetMonitorSize(1, 400, 300));
    // With the 400 by 300 monitor at 800,300, the screen ends at x 1200, so part of the window
    // mapped at 800 lies beyond it.
    ASSERT_TRUE(x.Xrandr({"--output", "DUMMY1", "--pos", "800x300"}));
    QProcess& mapper = StartAttacker({"map", "800"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return mapper.canReadLine(); }, 10s));
    StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    // The screen ends with the monitors: part of the window lies beyond it.
    ASSERT_EQ(x.Screenshot().width(), 1200);

    // Moved to 1200,0, which widens the screen to 1600, bringing into view a part of the window
    // that no cover had reached before the move.
    ASSERT_TRUE(x.Xrandr({"--output", "DUMMY1", "--pos", "1200x0"}));
    QElapsedTimer sinceMove;
    sinceMove.start();
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !HasRed(x.Screenshot()); }, 3s))
        << "the moved monitor shows another program's window";
    EXPECT_LT(sinceMove.elapsed(), 1500);
}

} // namespace
