// The saver window with the screen-saver password in force: the real check
// against stand-in password modules, and the input held while the run lasts.
#include "SaverWindowFixture.h"
#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include "package/ScreenSaverPassword.h"
#include "platform/DlModuleLoader.h"
#include "presentation/FullscreenForm.h"

#include <QKeyEvent>

namespace vantro::test {
namespace {

class LockedRun : public SaverWindowTest
{
protected:
    void SetUp() override
    {
        SaverWindowTest::SetUp();
        registry.WriteInteger("Control Panel\\desktop", "ScreenSaveUsePassword", 1);
    }

    void PressKey(FullscreenForm& form)
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(form.windowHandle(), &event);
    }

    // The window as the engine sets it up, its check asking the modules of
    // that stand-in folder.
    void Wire(FullscreenForm& form, const char* variant)
    {
        platform.systemFolder = std::string(VANTRO_FAKE_MODULES) + variant + "/";
        form.VerifyPassword = [this](WindowHandle window, bool toggleCursor) {
            return password.VerifyScreenSaverPassword(window, toggleCursor);
        };
        form.HoldInput = password.InForce();
    }

    FakePlatform platform;
    FakeRegistry registry;
    DlModuleLoader modules;
    ScreenSaverPassword password{registry, platform, modules, 0};
};

TEST_F(LockedRun, ARefusingModuleKeepsTheWindowAndAnAcceptingOneClosesIt)
{
    struct Case
    {
        const char* variant;
        bool stays;
    };
    for (const Case c : {Case{"refusing", true}, Case{"accepting", false}, Case{"missing", false}}) {
        SCOPED_TRACE(c.variant);
        FullscreenForm form(context, platform);
        Wire(form, c.variant);
        form.Start();
        ASSERT_TRUE(form.isVisible());
        PressKey(form);
        EXPECT_EQ(form.isVisible(), c.stays);
        EXPECT_EQ(form.Grab().Active(), c.stays);
        EXPECT_EQ(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.stays);
        DeleteFreedWindows();
    }
}

TEST_F(LockedRun, ARefusedGrabIsTriedAgainWhileTheRunGoesOn)
{
    FullscreenForm form(context, platform);
    Wire(form, "refusing");
    form.Start();
    // The offscreen display grants no grab: nothing holds the input, and the
    // grab stays wanted.
    EXPECT_TRUE(form.Grab().Active());
    EXPECT_EQ(form.Grab().Holder(), nullptr);
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_FALSE(form.Grab().Active());
}

TEST_F(LockedRun, WithoutAPasswordInForceNothingIsHeld)
{
    registry.WriteInteger("Control Panel\\desktop", "ScreenSaveUsePassword", 0);
    FullscreenForm form(context, platform);
    Wire(form, "refusing");
    form.Start();
    EXPECT_FALSE(form.Grab().Active());
    PressKey(form);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace vantro::test
