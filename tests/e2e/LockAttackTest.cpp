// A locked screen under attack by a second client of the same display, which
// counts what it got: keys, clicks, grabs, a window left showing.
#include "LockedSaver.h"

#include <QElapsedTimer>

namespace {

// Two second clients run against the held screen at once: one started with "grab" keeps going
// until its standard input is closed, and one started with "type" runs 100 cycles. Each reports
// counts, read by AttackerCounts, and every count of keys, clicks and grabs must be zero.
TEST_F(LockedSaver, NoKeyClickOrGrabGetsThroughWhileTheDialogComesAndGoes)
{
    QProcess& saver = StartLockedSaver();
    // Nothing starts until the saver holds the input, so a grab counted later is a real failure
    // and not a race with the saver's own start.
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s)) << "the saver does not hold the input";

    // Started before the typist, so it is already trying while the dialog comes and goes.
    QProcess& grabber = StartAttacker({"grab"});
    // It types without pause: a key opens the dialog, twenty more go into it,
    // Escape closes it; a hundred times, with clicks between.
    QProcess& typist = StartAttacker({"type", "100"});
    // Five minutes for 100 cycles of about twenty-two keys plus clicks each.
    ASSERT_TRUE(typist.waitForFinished(300000)) << "the typing attacker did not finish";
    const std::map<QString, long> typed = AttackerCounts(typist);
    // Closing its standard input is what ends the grabbing client; its counts are read only once
    // it has finished.
    grabber.closeWriteChannel();
    ASSERT_TRUE(grabber.waitForFinished(10000));
    const std::map<QString, long> grabbed = AttackerCounts(grabber);

    // 100 cycles show that the dialog really opened and closed each time, so the zero counts below
    // come from a screen that was answering keys, not a stuck one.
    EXPECT_EQ(typed.at("cycles"), 100) << "the dialog stopped coming and going";
    EXPECT_EQ(typed.at("keys"), 0) << "keys typed at the locked screen reached another program";
    EXPECT_EQ(typed.at("buttons"), 0) << "clicks at the locked screen reached another program";
    EXPECT_EQ(grabbed.at("keyboard-grabs"), 0) << "another program got the keyboard";
    EXPECT_EQ(grabbed.at("pointer-grabs"), 0) << "another program got the pointer";
    EXPECT_EQ(grabbed.at("keys"), 0) << "keys typed at the locked screen reached the grabbing program";
    // The flood must neither end the saver nor make it let go of the input.
    EXPECT_EQ(saver.state(), QProcess::Running);
    EXPECT_TRUE(InputHeld());
}

// A second client maps a red window over the locked screen; the saver must cover it within two
// seconds and keep it covered.
TEST_F(LockedSaver, AWindowAnotherProgramMapsIsCoveredAgain)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s)) << "the saver does not hold the input";
    // With no red before the window is mapped, any red seen later can only be that window.
    ASSERT_FALSE(HasRed(x.Screenshot()));

    QProcess& mapper = StartAttacker({"map"});
    // The client writes a line once its window is mapped, so a readable line marks the moment to
    // start watching.
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return mapper.canReadLine(); }, 10s))
        << "the attacker mapped nothing";
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !HasRed(x.Screenshot()); }, 2s))
        << "another program's window shows over the locked screen";
    // And it stays covered.
    XvfbSession::WaitFor([] { return false; }, 500ms);
    // Checked again after the half-second pause, so a cover that is raised once and then lost
    // still fails.
    EXPECT_FALSE(HasRed(x.Screenshot()));
    EXPECT_EQ(saver.state(), QProcess::Running);
}

} // namespace

// Another client holds the keyboard before the saver starts. The saver must give up with status 1
// and a "not locked" line rather than show a lock it cannot hold.
TEST_F(LockedSaver, ShowsNothingAndEndsWithStatus1WhenAnotherProgramKeepsTheKeyboard)
{
    QProcess& holder = StartAttacker({"hold"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return holder.canReadLine(); }, 10s));
    // The client writes "held" once it has the keyboard.
    ASSERT_EQ(holder.readLine().trimmed(), "held");

    // Separate channels let standard error be read on its own for the message checked below.
    QProcess& saver = x.Start(LockTestEngine(), {"/s"}, SaverEnvironment(), QProcess::SeparateChannels);
    bool shown = false;
    const bool ended = XvfbSession::WaitFor(
        [&] {
            // Latched, so a window seen at any poll counts, even if it went away before the saver
            // ended.
            shown = shown || SaverWindowUp();
            return saver.state() == QProcess::NotRunning;
        },
        15s);
    ASSERT_TRUE(ended) << "the saver waits for ever";
    EXPECT_FALSE(shown) << "a lock showed while another program had the keys";
    EXPECT_EQ(saver.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(saver.readAllStandardError());
    EXPECT_TRUE(said.contains("not locked")) << said.toStdString();
    // The other program had every key typed meanwhile; the saver got none.
    x.XDoTool({"key", "a"});
    // No dialog appears, so the key did not reach a saver.
    EXPECT_FALSE(DialogUp());
}

// The keyboard is held when the saver starts and let go during its wait; the lock must then appear
// and hold the input itself.
TEST_F(LockedSaver, AKeyboardLetGoWithinTheWaitIsHeldBeforeTheLockShows)
{
    QProcess& holder = StartAttacker({"hold"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return holder.canReadLine(); }, 10s));
    ASSERT_EQ(holder.readLine().trimmed(), "held");
    QProcess& saver = x.Start(LockTestEngine(), {"/s"}, SaverEnvironment());
    // For 1.5 s, while the keyboard is still held, no saver window may appear.
    EXPECT_FALSE(XvfbSession::WaitFor([&] { return SaverWindowUp(); }, 1500ms));
    // Closing its standard input ends the holder and frees the keyboard.
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(5000));
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return SaverWindowUp(); }, 10s))
        << "no lock once the keys were free";
    EXPECT_TRUE(InputHeld());
    // Waits for the saver's focus so that the key below goes to the saver.
    WaitForSaverFocus();
    x.XDoTool({"key", "a"});
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return DialogUp(); }, 5s)) << "no password dialog";
    EXPECT_EQ(saver.state(), QProcess::Running);
}

// After a refused password the next attempt waits at least 2 s, counted from the Return that sent
// the wrong one.
TEST_F(LockedSaver, AWrongPasswordHoldsTheNextAttemptBackAndTheRightOneEndsTheRun)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    x.XDoTool({"key", "a"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogReady(); }, 5s));
    x.XDoTool({"type", "wrong horse"});
    // Started just before Return, so the elapsed time checked below covers the whole refusal wait.
    QElapsedTimer sinceRefusal;
    sinceRefusal.start();
    x.XDoTool({"key", "Return"});
    // Neither Escape nor another key cuts the wait short.
    XvfbSession::WaitFor([] { return false; }, 300ms);
    // Sent 300 ms into the wait; if either key cut the wait short, the dialog would close before
    // 2000 ms.
    x.XDoTool({"key", "Escape"});
    x.XDoTool({"key", "Return"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return !DialogUp(); }, 10s));
    EXPECT_GE(sinceRefusal.elapsed(), 2000) << "the next attempt was not held back";
    EXPECT_EQ(saver.state(), QProcess::Running);

    x.XDoTool({"key", "a"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogReady(); }, 5s));
    x.XDoTool({"type", "correct horse"});
    x.XDoTool({"key", "Return"});
    EXPECT_TRUE(saver.waitForFinished(5000)) << "the right password did not end the run";
    // Once the run has ended, no other client may be holding the keyboard or the pointer.
    EXPECT_FALSE(x.KeyboardHeldElsewhere());
    EXPECT_FALSE(x.PointerHeldElsewhere());
}

TEST_F(LockedSaver, TheDialogStaysOnScreenAndClosesByItselfAfterThirtySecondsWithoutAKey)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    x.XDoTool({"key", "a"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogUp(); }, 5s));
    // The single monitor of the fixture is 800 by 600.
    const QRect screen(0, 0, 800, 600);
    ASSERT_TRUE(screen.contains(DialogGeometry()));

    // Another program moves it away: it comes back.
    x.XDoTool({"windowmove", Dialog(), "-400", "-300"});
    // After the dialog is moved to -400,-300, it must be fully back on the screen within two
    // seconds.
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return screen.contains(DialogGeometry()); }, 2s))
        << "the dialog stays off the screen";

    // The timer starts after the move, later than the key. Staying 25 s and then going within the
    // next 10 s puts the close between about 29 and 35 s from here.
    QElapsedTimer sinceKey;
    sinceKey.start();
    EXPECT_FALSE(XvfbSession::WaitFor([&] { return !DialogUp(); }, 25s)) << "the dialog went before 30 s";
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !DialogUp(); }, 10s)) << "the dialog stayed without a key";
    EXPECT_GE(sinceKey.elapsed(), 29000);
    EXPECT_EQ(saver.state(), QProcess::Running);
    EXPECT_TRUE(InputHeld());
    // The saver goes on, and asks again on the next key.
    x.XDoTool({"key", "a"});
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return DialogUp(); }, 5s));
}

class LockedSaverOnTwoMonitors : public LockedSaver
{
protected:
    // The same fixture, built with two monitors.
    LockedSaverOnTwoMonitors() : LockedSaver(2) {}
};

TEST_F(LockedSaverOnTwoMonitors, AsksOnTheMonitorWithThePointer)
{
    StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    // The second monitor spans x from 800 to 1600, so the pointer at 1200,300 is in its middle.
    const QRect second(800, 0, 800, 600);
    x.XDoTool({"mousemove", "1200", "300"});
    x.XDoTool({"key", "a"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogUp(); }, 5s));
    EXPECT_TRUE(second.contains(DialogGeometry())) << "the dialog is not on the pointer's monitor";
}

TEST_F(LockedSaverOnTwoMonitors, AWindowAnotherProgramMapsOnTheSecondMonitorIsCoveredAgain)
{
    StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s));
    ASSERT_FALSE(HasRed(x.Screenshot()));

    // The extra argument 800 matches the second monitor's left edge.
    QProcess& mapper = StartAttacker({"map", "800"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return mapper.canReadLine(); }, 10s))
        << "the attacker mapped nothing";
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !HasRed(x.Screenshot()); }, 2s))
        << "another program's window shows over the second monitor's cover";
    XvfbSession::WaitFor([] { return false; }, 500ms);
    EXPECT_FALSE(HasRed(x.Screenshot()));
}
