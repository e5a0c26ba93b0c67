// The keeper's window with the real password check against stand-in password
// modules; the show a process that the test names.
#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include "lock/LockKeeper.h"
#include "lock/ShowProcess.h"
#include "platform/DlModuleLoader.h"
#include "platform/ScreenSaverPassword.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

using namespace std::chrono_literals;

namespace vantro::test {
namespace {

class LockKeeperTest : public testing::Test
{
protected:
    // Turns password use on, so the keeper's check goes to the password modules.
    void SetUp() override { registry.WriteInteger("Control Panel\\desktop", "ScreenSaveUsePassword", 1); }

    std::unique_ptr<LockKeeper> Keeper(const char* moduleSet, const ExitRules& rules = ExitRules{})
    {
        platform.systemFolder = std::string(VANTRO_FAKE_MODULES) + moduleSet + "/";
        // The keeper gets the real password check through this callback.
        return std::make_unique<LockKeeper>(platform, rules, [this](WindowHandle window, bool toggleCursor) {
            return password.VerifyScreenSaverPassword(window, toggleCursor);
        });
    }

    static void PressKey(LockKeeper& keeper)
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(keeper.windowHandle(), &event);
    }

    // Rect is left, top, right, bottom: the second monitor spans 0..320 by 480..720, so the
    // bounding box is 0..640 by 0..720.
    FakePlatform platform{std::vector<Monitor>{{Rect{0, 0, 640, 480}}, {Rect{0, 480, 320, 720}}}};
    FakeRegistry registry;
    DlModuleLoader modules;
    ScreenSaverPassword password{registry, platform, modules, 0};
};

TEST_F(LockKeeperTest, OnlyThePasswordEndsTheLockAndTheShowGoesWithIt)
{
    struct Case
    {
        const char* modules;
        bool stays;
    };
    for (const Case c : {Case{"refusing", true}, Case{"accepting", false}}) {
        SCOPED_TRACE(c.modules);
        const std::unique_ptr<LockKeeper> keeper = Keeper(c.modules);
        // The input must be held before Start shows the window.
        ASSERT_TRUE(keeper->HoldInput(0ms));
        keeper->Start(LockKeeper::ShowCommand{"sleep", {"30"}});
        ASSERT_TRUE(keeper->isVisible());
        // Waits for the show to run, so the key press meets a running show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keeper->Show()->Running(); }));
        PressKey(*keeper);
        // A refused password keeps the window and the show; an accepted one ends both.
        EXPECT_EQ(keeper->isVisible(), c.stays);
        EXPECT_EQ(keeper->Show()->Running(), c.stays);
        EXPECT_EQ(keeper->Guard().Active(), false) << "offscreen there is nothing to guard against";
    }
}

TEST_F(LockKeeperTest, SpansTheBoundingBoxOfEveryMonitor)
{
    // One monitor below the other: the lower one is covered as well.
    const std::unique_ptr<LockKeeper> keeper = Keeper("refusing");
    ASSERT_TRUE(keeper->HoldInput(0ms));
    // The keeper can run with no show process at all.
    keeper->Start(std::nullopt);
    // QRect takes width and height: 640 by 720 from the origin covers both monitors.
    EXPECT_EQ(keeper->geometry(), QRect(0, 0, 640, 720));
    EXPECT_TRUE(keeper->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
    EXPECT_TRUE(keeper->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(LockKeeperTest, KeysWaitForTheInputTheRulesIgnore)
{
    // With the accepting modules, the window closes as soon as the password is asked for, which
    // shows when a key triggered the check.
    const std::unique_ptr<LockKeeper> keeper = Keeper("accepting", ExitRules{.onlyEscKey = true});
    ASSERT_TRUE(keeper->HoldInput(0ms));
    keeper->Start(std::nullopt);
    PressKey(*keeper);
    EXPECT_TRUE(keeper->isVisible()) << "only Escape asks for the password";
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(keeper->windowHandle(), &escape);
    EXPECT_FALSE(keeper->isVisible());
}

TEST(ShowProcess, AShowThatEndsIsStartedAgainAFewTimesAMinuteAtMost)
{
    // The show exits at once with status 3, so each start ends immediately.
    ShowProcess show("sh", {"-c", "exit 3"}, QProcessEnvironment::systemEnvironment());
    show.Start();
    // The restarts reach the per-minute cap within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return show.Starts() == ShowProcess::kStartsPerMinute; }, 5000));
    // The next start waits for the minute to pass.
    QTest::qWait(500);
    // Half a second later the count has not grown past the cap.
    EXPECT_EQ(show.Starts(), ShowProcess::kStartsPerMinute);
    show.Stop();
}

TEST(ShowProcess, StopEndsAShowThatIgnoresTheRequest)
{
    // The shell ignores SIGTERM, so a plain request to end does not stop it.
    ShowProcess show("sh", {"-c", "trap '' TERM; while :; do sleep 0.1; done"},
                     QProcessEnvironment::systemEnvironment());
    show.Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return show.Running(); }));
    show.Stop();
    // Running is false as soon as Stop returns.
    EXPECT_FALSE(show.Running());
    // One start only: the show is not started again once stopped.
    EXPECT_EQ(show.Starts(), 1);
}

} // namespace
} // namespace vantro::test
