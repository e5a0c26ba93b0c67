// A locked screen under attack by a second client of the same display, which
// counts what it got: keys, clicks, grabs, a window left showing.
#include "LockedSaver.h"

#include <QElapsedTimer>

namespace {

bool HasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) > 200 && qGreen(row[x]) < 50 && qBlue(row[x]) < 50)
                return true;
    }
    return false;
}

TEST_F(LockedSaver, NoKeyClickOrGrabGetsThroughWhileTheDialogComesAndGoes)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s)) << "the saver does not hold the input";

    QProcess& grabber = StartAttacker({"grab"});
    // It types without pause: a key opens the dialog, twenty more go into it,
    // Escape closes it; a hundred times, with clicks between.
    QProcess& typist = StartAttacker({"type", "100"});
    ASSERT_TRUE(typist.waitForFinished(300000)) << "the typing attacker did not finish";
    const std::map<QString, long> typed = AttackerCounts(typist);
    grabber.closeWriteChannel();
    ASSERT_TRUE(grabber.waitForFinished(10000));
    const std::map<QString, long> grabbed = AttackerCounts(grabber);

    EXPECT_EQ(typed.at("cycles"), 100) << "the dialog stopped coming and going";
    EXPECT_EQ(typed.at("keys"), 0) << "keys typed at the locked screen reached another program";
    EXPECT_EQ(typed.at("buttons"), 0) << "clicks at the locked screen reached another program";
    EXPECT_EQ(grabbed.at("keyboard-grabs"), 0) << "another program got the keyboard";
    EXPECT_EQ(grabbed.at("pointer-grabs"), 0) << "another program got the pointer";
    EXPECT_EQ(grabbed.at("keys"), 0) << "keys typed at the locked screen reached the grabbing program";
    EXPECT_EQ(saver.state(), QProcess::Running);
    EXPECT_TRUE(InputHeld());
}

TEST_F(LockedSaver, AWindowAnotherProgramMapsIsCoveredAgain)
{
    QProcess& saver = StartLockedSaver();
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return InputHeld(); }, 5s)) << "the saver does not hold the input";
    ASSERT_FALSE(HasRed(x.Screenshot()));

    QProcess& mapper = StartAttacker({"map"});
    ASSERT_TRUE(XvfbSession::WaitFor([&] { return mapper.canReadLine(); }, 10s))
        << "the attacker mapped nothing";
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return !HasRed(x.Screenshot()); }, 2s))
        << "another program's window shows over the locked screen";
    // And it stays covered.
    XvfbSession::WaitFor([] { return false; }, 500ms);
    EXPECT_FALSE(HasRed(x.Screenshot()));
    EXPECT_EQ(saver.state(), QProcess::Running);
}

} // namespace
