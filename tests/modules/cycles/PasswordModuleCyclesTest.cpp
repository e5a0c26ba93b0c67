// The check module of the test build, loaded, shown, cancelled and unloaded
// again and again, as a long locked run does at every key: each round must
// leave nothing behind in the process.
#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include "platform/DlModuleLoader.h"
#include "platform/ScreenSaverPassword.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProxyStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <malloc.h>

namespace vantro::test {
namespace {

// Dialog buttons with the style's icons, as a desktop's theme shows them (the
// offscreen platform shows none).
class IconButtonsStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

// The heap in use: exact, unlike the resident size.
std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

class PasswordModuleCycles : public testing::Test
{
protected:
    PasswordModuleCycles()
    {
        registry.WriteInteger("Control Panel\\desktop", "ScreenSaveUsePassword", 1);
        platform.systemFolder = VANTRO_TEST_MODULE_DIR;
        // The application owns the style from here on.
        QApplication::setStyle(new IconButtonsStyle);
    }

    // One round: the dialog asked, drawn once it is on the screen, cancelled.
    bool AskAndCancel()
    {
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr)
                return;
            while (!dialog->windowHandle()->isExposed())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            dialog->repaint();
            dialog->close();
        });
        return password.VerifyScreenSaverPassword(0, false);
    }

    FakeRegistry registry;
    FakePlatform platform;
    DlModuleLoader loader;
    ScreenSaverPassword password{registry, platform, loader, 0};
};

TEST_F(PasswordModuleCycles, ManyCancelledChecksLeaveNeitherWidgetsNorMemoryBehind)
{
    // The first rounds fill what Qt keeps for any dialog (fonts, glyphs, the
    // style's own cache).
    for (int round = 0; round < 50; ++round)
        ASSERT_FALSE(AskAndCancel()) << "a cancelled check let the run end";
    const qsizetype widgets = QApplication::allWidgets().size();
    const std::size_t heap = HeapInUse();

    constexpr int kRounds = 500;
    for (int round = 0; round < kRounds; ++round)
        AskAndCancel();

    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    // Each round used to keep a few kilobytes; Qt's own caches come and go
    // by far less than a few hundred bytes a round.
    const std::size_t grown = HeapInUse() > heap ? HeapInUse() - heap : 0;
    EXPECT_LT(grown, kRounds * 256u) << grown / kRounds << " bytes kept per round";
}

} // namespace
} // namespace vantro::test
