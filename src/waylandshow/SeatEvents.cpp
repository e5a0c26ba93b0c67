/*
 * Turns seat input into Qt events sent at once, with sendEvent, to a QWindow. A key press becomes
 * a press and then a release, with the keysym mapped by QtKeyOf and the text passed on. Pointer
 * events go to an active modal widget, else the top-level under the point, else the focus window;
 * buttons_ remembers held buttons between calls so moves carry them. NextTimestamp gives every
 * event a strictly later time than the last.
 */
#include "waylandshow/SeatEvents.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <utility>

namespace vantro {

namespace {

// Searched in order by QtKeyOf; left and right modifiers share one Qt key.
constexpr std::pair<std::uint32_t, int> kNamedKeys[] = {
    {XKB_KEY_Escape, Qt::Key_Escape},
    {XKB_KEY_Return, Qt::Key_Return},
    {XKB_KEY_KP_Enter, Qt::Key_Enter},
    {XKB_KEY_BackSpace, Qt::Key_Backspace},
    {XKB_KEY_Tab, Qt::Key_Tab},
    {XKB_KEY_ISO_Left_Tab, Qt::Key_Backtab},
    {XKB_KEY_Delete, Qt::Key_Delete},
    {XKB_KEY_Insert, Qt::Key_Insert},
    {XKB_KEY_Home, Qt::Key_Home},
    {XKB_KEY_End, Qt::Key_End},
    {XKB_KEY_Left, Qt::Key_Left},
    {XKB_KEY_Right, Qt::Key_Right},
    {XKB_KEY_Up, Qt::Key_Up},
    {XKB_KEY_Down, Qt::Key_Down},
    {XKB_KEY_Page_Up, Qt::Key_PageUp},
    {XKB_KEY_Page_Down, Qt::Key_PageDown},
    {XKB_KEY_Shift_L, Qt::Key_Shift},
    {XKB_KEY_Shift_R, Qt::Key_Shift},
    {XKB_KEY_Control_L, Qt::Key_Control},
    {XKB_KEY_Control_R, Qt::Key_Control},
    {XKB_KEY_Alt_L, Qt::Key_Alt},
    {XKB_KEY_Alt_R, Qt::Key_Alt},
    {XKB_KEY_Super_L, Qt::Key_Meta},
    {XKB_KEY_Super_R, Qt::Key_Meta},
    {XKB_KEY_Caps_Lock, Qt::Key_CapsLock},
    {XKB_KEY_Num_Lock, Qt::Key_NumLock},
    {XKB_KEY_Print, Qt::Key_Print},
    {XKB_KEY_Pause, Qt::Key_Pause},
    {XKB_KEY_Menu, Qt::Key_Menu},
};

// Falls back to the last visible top-level with a native window in Qt's list, or null when there
// is none.
QWindow* FocusWindow()
{
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    // Nothing active yet: the topmost shown window (a dialog over the show).
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isVisible() && (*it)->windowHandle())
            return (*it)->windowHandle();
    }
    return nullptr;
}

QWindow* WindowAt(QPoint at)
{
    // While a modal widget is active it takes all pointer input, wherever the pointer is.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal->windowHandle();
    if (QWidget* widget = QApplication::topLevelAt(at))
        return widget->windowHandle();
    return FocusWindow();
}

} // namespace

Qt::MouseButton QtButtonOf(std::uint32_t code)
{
    switch (code) {
    case BTN_LEFT:
        return Qt::LeftButton;
    case BTN_RIGHT:
        return Qt::RightButton;
    case BTN_MIDDLE:
        return Qt::MiddleButton;
    case BTN_SIDE:
        return Qt::BackButton;
    case BTN_EXTRA:
        return Qt::ForwardButton;
    default:
        return Qt::NoButton;
    }
}

// Named keys first, then ranges. F5 gives Qt::Key_F1 + 4, since F1 to F35 are consecutive in both;
// keysym 'c' gives Qt::Key_A + 2, the capital's key.
int QtKeyOf(std::uint32_t keysym)
{
    const auto named = std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                                    [keysym](const auto& entry) { return entry.first == keysym; });
    if (named != std::end(kNamedKeys))
        return named->second;
    if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35)
        return Qt::Key_F1 + static_cast<int>(keysym - XKB_KEY_F1);
    if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z)
        return Qt::Key_A + static_cast<int>(keysym - XKB_KEY_a);
    // Latin-1 keysyms are their own code points, as Qt's keys are.
    if (keysym >= XKB_KEY_space && keysym <= XKB_KEY_asciitilde)
        return static_cast<int>(keysym);
    return Qt::Key_unknown;
}

// A clock shared by all instances starts on the first call. With last 500 and 499 ms elapsed, the
// result is 501; with 800 elapsed, 801. The first result is at least 1.
std::uint64_t SeatEvents::NextTimestamp()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Two presses in the same millisecond are still two presses.
    lastTimestamp_ = std::max(lastTimestamp_ + 1, static_cast<std::uint64_t>(clock.elapsed()) + 1);
    return lastTimestamp_;
}

void SeatEvents::Key(const wayland::KeyPress& press)
{
    QWindow* window = FocusWindow();
    // With no window to receive it the press is dropped, release included.
    if (!window)
        return;
    const int key = QtKeyOf(press.keysym);
    const QString text = QString::fromStdString(press.text);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    down.setTimestamp(NextTimestamp());
    QCoreApplication::sendEvent(window, &down);
    // The seat reports presses only; widgets expect each to be let go.
    if (QWindow* after = FocusWindow()) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        up.setTimestamp(NextTimestamp());
        QCoreApplication::sendEvent(after, &up);
    }
}

void SeatEvents::Pointer(const wayland::PointerEvent& event, QPoint at)
{
    QWindow* window = WindowAt(at);
    if (!window)
        return;
    const QPointF global(at);
    const QPointF local = global - QPointF(window->geometry().topLeft());
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    if (event.kind == wayland::PointerEvent::Kind::Button) {
        button = QtButtonOf(event.button);
        // An unknown button is dropped and buttons_ stays as it was.
        if (button == Qt::NoButton)
            return;
        type = event.pressed ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
        // buttons_ is updated first, so a press lists its own button among those held and a
        // release no longer does.
        buttons_.setFlag(button, event.pressed);
    }
    // Modifiers are always sent as none.
    QMouseEvent mouse(type, local, local, global, button, buttons_, Qt::NoModifier);
    mouse.setTimestamp(NextTimestamp());
    QCoreApplication::sendEvent(window, &mouse);
}

} // namespace vantro
