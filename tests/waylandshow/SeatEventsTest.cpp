/*
 * Checks that SeatEvents turns xkb keysyms into Qt key codes and that presses given to
 * SeatEvents::Key reach the focused window both as typed text and as separate key events.
 * PressWatch is installed on the whole application and records the key and timestamp of each press
 * delivered to a window object. The window must be active before the keys are sent. The filter is
 * installed just before the presses and removed right after them, so it records only those
 * presses.
 */
#include "waylandshow/SeatEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace vantro {
namespace {

TEST(SeatEvents, KeysymsBecomeTheKeysQtNames)
{
    // Keypad Enter maps to Key_Enter, not Key_Return, and lowercase a maps to Key_A. A keysym with
    // no Qt key, such as eacute, gives Key_unknown.
    const std::pair<std::uint32_t, int> cases[] = {
        {XKB_KEY_a, Qt::Key_A},
        {XKB_KEY_Z, Qt::Key_Z},
        {XKB_KEY_space, Qt::Key_Space},
        {XKB_KEY_5, Qt::Key_5},
        {XKB_KEY_Escape, Qt::Key_Escape},
        {XKB_KEY_Return, Qt::Key_Return},
        {XKB_KEY_KP_Enter, Qt::Key_Enter},
        {XKB_KEY_BackSpace, Qt::Key_Backspace},
        {XKB_KEY_F9, Qt::Key_F9},
        {XKB_KEY_Left, Qt::Key_Left},
        {XKB_KEY_Shift_R, Qt::Key_Shift},
        {XKB_KEY_eacute, Qt::Key_unknown},
    };
    for (const auto& [keysym, key] : cases) {
        // Tags any failure with the keysym, so the failing row can be identified.
        SCOPED_TRACE(keysym);
        EXPECT_EQ(QtKeyOf(keysym), key);
    }
}

// Sees the key presses that reach windows, as the exit rules do.
class PressWatch : public QObject
{
public:
    std::vector<std::pair<int, unsigned long long>> presses;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only presses sent to window objects are kept, so a press forwarded on to the widget is
        // counted once.
        if (watched->isWindowType() && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            presses.emplace_back(key->key(), key->timestamp());
        }
        // Returning false lets the press go on, so the line edit still types it.
        return false;
    }
};

TEST(SeatEvents, KeysTypeIntoTheFocusedWindowAndEachPressIsOneOfItsOwn)
{
    QLineEdit field;
    field.show();
    field.activateWindow();
    // Presses go to the active window, so sending them before activation would leave the text
    // empty.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    PressWatch watch;
    qApp->installEventFilter(&watch);

    SeatEvents seat;
    for (const wayland::KeyPress& press :
         {wayland::KeyPress{XKB_KEY_o, "o"}, wayland::KeyPress{XKB_KEY_k, "k"},
          wayland::KeyPress{XKB_KEY_k, "k"}})
        seat.Key(press);
    qApp->removeEventFilter(&watch);

    EXPECT_EQ(field.text(), "okk");
    ASSERT_EQ(watch.presses.size(), 3u);
    EXPECT_EQ(watch.presses[1].first, Qt::Key_K);
    // The same key twice is two presses: the exit rules pass over a press
    // seen again only when its time is the same.
    EXPECT_LT(watch.presses[0].second, watch.presses[1].second);
    // The two identical k presses must still have strictly increasing times.
    EXPECT_LT(watch.presses[1].second, watch.presses[2].second);
}

} // namespace
} // namespace vantro
