// The engine run full screen on a virtual display, driven as a user would.
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace std::chrono_literals;

namespace {

// The engine built with the tests, run on its own without being packed.
QString Engine()
{
    return vantro::test::BuildDir() + "/vantroscreen";
}

bool AllBlack(const QImage& image)
{
    // A null screenshot gives false, so a failed capture is never taken for the saver's black
    // screen.
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        // Each row is read as 32-bit QRgb values; the alpha byte is masked off below.
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0)
                return false;
    }
    return true;
}

class SaverWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        // Something else owns the foreground before the saver starts.
        QProcess& other = x.Start("xmessage", {"-name", "before-saver", "someone else's window"});
        ASSERT_TRUE(other.state() == QProcess::Running);
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] { return !x.XDoTool({"search", "--sync", "--name", "before-saver"}).isEmpty(); }, 10s));
        // The first id found is kept, so the tests can check that the foreground returns to it.
        previous = x.XDoTool({"search", "--name", "before-saver"}).split('\n').first();
        // A window manager that has only just started may miss the first
        // map; asking again is harmless.
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] {
                x.XDoTool({"windowmap", previous});
                x.XDoTool({"windowactivate", previous});
                return x.XDoTool({"getactivewindow"}) == previous;
            },
            10s));
        // If the bare display were already black, StartSaver's wait would pass without the saver.
        ASSERT_FALSE(AllBlack(x.Screenshot())) << "the bare display must not look like the saver";
    }

    QProcess& StartSaver()
    {
        QProcess& saver = x.Start(Engine(), {"/s"});
        // A fully black screen is the sign that the saver's window covers the display.
        EXPECT_TRUE(XvfbSession::WaitFor([&] { return AllBlack(x.Screenshot()); }, 15s))
            << "the saver did not cover the screen in black";
        return saver;
    }

    XvfbSession x;
    QString previous;
};

TEST_F(SaverWindow, CoversTheScreenInBlackWithTheCursorHidden)
{
    QProcess& saver = StartSaver();
    // Moves the pointer onto the saver's window so the cursor shown there can be checked.
    x.XDoTool({"mousemove", "400", "300"});
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return x.CursorIsBlank(); }, 5s));
    EXPECT_EQ(saver.state(), QProcess::Running);
}

TEST_F(SaverWindow, EndsOnAKeyAndGivesTheForegroundBack)
{
    QProcess& saver = StartSaver();
    x.XDoTool({"key", "a"});
    EXPECT_TRUE(saver.waitForFinished(2000)) << "the saver did not end within 2 s of a key press";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return x.XDoTool({"getactivewindow"}) == previous; }, 3s))
        << "the foreground went to " << x.XDoTool({"getactivewindow"}).toStdString();
}

TEST_F(SaverWindow, ATerminationRequestEndsItThroughItsCloseSteps)
{
    QProcess& saver = StartSaver();
    saver.terminate(); // SIGTERM, as screen-saver managers end a saver
    // A normal exit with code 0 shows the signal was handled and the saver closed itself.
    EXPECT_TRUE(saver.waitForFinished(2000));
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit) << "killed by the signal instead of closing";
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return x.XDoTool({"getactivewindow"}) == previous; }, 3s));
}

TEST_F(SaverWindow, MouseMovesDoNotEndItWithTheDefaults)
{
    QProcess& saver = StartSaver();
    // 40 moves, from (100, 100) to (490, 295), each one a real pointer movement.
    for (int i = 0; i < 40; ++i)
        x.XDoTool({"mousemove", QString::number(100 + 10 * i), QString::number(100 + 5 * i)});
    // Expected to time out: the run is still going after 1 s.
    EXPECT_FALSE(saver.waitForFinished(1000));
    x.XDoTool({"click", "2"}); // the middle button never ends a run
    x.XDoTool({"click", "4"}); // nor does the wheel
    EXPECT_FALSE(saver.waitForFinished(1000));
    x.XDoTool({"click", "1"});
    EXPECT_TRUE(saver.waitForFinished(2000)) << "a left click must end the run";
}

TEST_F(SaverWindow, ASecondInstanceEndsAtOnceAndShowsNothing)
{
    QProcess& first = StartSaver();
    // Lists every visible window before the second start; an unchanged list afterwards shows it
    // opened none.
    const QString windowsBefore = x.XDoTool({"search", "--onlyvisible", "--name", ""});
    QProcess& second = x.Start(Engine(), {"/s"});
    EXPECT_TRUE(second.waitForFinished(3000)) << "the second instance kept running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(x.XDoTool({"search", "--onlyvisible", "--name", ""}), windowsBefore);
    // The first instance keeps running after the second one has ended.
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
