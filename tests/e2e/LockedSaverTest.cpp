// A full-screen run with the screen-saver password in force, driven as a
// user would: the password asked, a wrong one refused, nothing let through.
#include "LockedSaver.h"

namespace {

// Tries every way a user has to get keys to the other window.
void TypeAtTheOtherWindow(XvfbSession& x, const QString& otherWindow)
{
    x.XDoTool({"windowactivate", "--sync", otherWindow});
    x.XDoTool({"windowfocus", otherWindow});
    x.XDoTool({"mousemove", "--window", otherWindow, "5", "5"});
    x.XDoTool({"click", "1"});
    x.XDoTool({"type", "typed-behind-the-saver"});
}

TEST_F(LockedSaver, HoldsTheInputAndAsksForThePasswordWhichAWrongOneDoesNotEnd)
{
    StartOtherProgram();
    QProcess& saver = StartLockedSaver();
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s))
        << "the saver does not hold keyboard and pointer";
    OtherGotKeys();

    // A key asks for the password.
    x.XDoTool({"key", "a"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return DialogUp(); }, 5s)) << "no password dialog";
    EXPECT_EQ(saver.state(), QProcess::Running);
    EXPECT_TRUE(InputHeld()) << "the input was let go while the dialog is up";

    // The dialog gets the keys: a wrong password, then Return, closes it.
    x.XDoTool({"type", "wrong horse"});
    x.XDoTool({"key", "Return"});
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !DialogUp(); }, 5s)) << "the dialog did not take the keys";
    EXPECT_FALSE(saver.waitForFinished(1500)) << "a wrong password ended the run";
    EXPECT_TRUE(SaverWindowUp());
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 3s)) << "the input was not taken back";
    EXPECT_FALSE(OtherGotKeys()) << "keys meant for the dialog reached the other window";

    // Nothing reaches the other window behind the saver; the attempts only
    // ask for the password again.
    TypeAtTheOtherWindow(x, otherWindow);
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return DialogUp(); }, 5s));
    EXPECT_FALSE(OtherGotKeys()) << "the other window got keys behind the saver";
    EXPECT_TRUE(InputHeld());
    // The dialog gets the pointer too: a click on its Cancel button (bottom
    // right) cancels it.
    const QString dialog = x.XDoTool({"search", "--onlyvisible", "--name", kDialogTitle}).split('\n').first();
    const QStringList size = x.XDoTool({"getwindowgeometry", "--shell", dialog}).split('\n');
    const int width = size.filter("WIDTH=").value(0).section('=', 1).toInt();
    const int height = size.filter("HEIGHT=").value(0).section('=', 1).toInt();
    ASSERT_GT(width, 60);
    x.XDoTool({"mousemove", "--window", dialog, QString::number(width - 52), QString::number(height - 28)});
    x.XDoTool({"click", "1"});
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !DialogUp(); }, 5s))
        << "the click did not cancel the dialog";
    EXPECT_EQ(saver.state(), QProcess::Running);
    EXPECT_FALSE(OtherGotKeys());

    // A termination request still ends the run, and gives the input back.
    saver.terminate();
    EXPECT_TRUE(saver.waitForFinished(3000));
    EXPECT_FALSE(x.KeyboardHeldElsewhere());
}

TEST(PasswordChange, OpensItsDialogOverTheWindowThatAskedAndEndsWithIt)
{
    XvfbSession x;
    ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
    x.Start("xmessage", {"-name", "display-settings", "display settings"});
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            return !x.XDoTool({"search", "--name", "display-settings"}).isEmpty();
        },
        10s));
    const QString owner = x.XDoTool({"search", "--name", "display-settings"}).split('\n').first();

    QProcess& change = x.Start(LockTestEngine(), {"/a", owner});
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            return !x.XDoTool({"search", "--onlyvisible", "--name", "Change Password"}).isEmpty();
        },
        10s))
        << "no change dialog";
    const QString dialog =
        x.XDoTool({"search", "--onlyvisible", "--name", "Change Password"}).split('\n').first();
    QProcess xprop;
    xprop.setProcessEnvironment(x.Environment());
    xprop.start("xprop", {"-id", dialog, "WM_TRANSIENT_FOR"});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QString transientFor = QString::fromLatin1(xprop.readAllStandardOutput());
    EXPECT_TRUE(transientFor.contains(QString("0x%1").arg(owner.toULongLong(), 0, 16)))
        << transientFor.toStdString();

    // Only the dialog: no saver window, and closing it ends the process.
    EXPECT_TRUE(x.XDoTool({"search", "--onlyvisible", "--class", "vantroscreen"}) == dialog);
    x.XDoTool({"windowactivate", "--sync", dialog});
    x.XDoTool({"key", "Escape"});
    EXPECT_TRUE(change.waitForFinished(5000)) << "the change run did not end with its dialog";
}

} // namespace
