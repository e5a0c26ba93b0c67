#include "lock/InputGrab.h"

#include "lock/X11Connection.h"

#include <QApplication>
#include <QEvent>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace vantro {

namespace {

// Often enough that a refused grab is soon taken, rarely enough to cost
// nothing: each try is two round trips to the display.
constexpr int kRenewIntervalMs = 250;

// What the pointer reports to the home window when it is not over a window
// of this application.
constexpr std::uint32_t kPointerEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                         XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW |
                                         XCB_EVENT_MASK_LEAVE_WINDOW;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

} // namespace

InputGrab::InputGrab(QWidget& home) : home_(home)
{
    renewTimer_.setInterval(kRenewIntervalMs);
    connect(&renewTimer_, &QTimer::timeout, this, &InputGrab::Renew);
}

InputGrab::~InputGrab()
{
    Stop();
}

void InputGrab::Start()
{
    if (Active())
        return;
    onX11_ = QtXcbConnection() != nullptr;
    // Renewed on every tick: a refused grab is taken as soon as the other
    // program lets go, and the grab moves from the root window to the home
    // window once that is on screen.
    renewTimer_.start();
    qApp->installEventFilter(this);
    Renew();
}

void InputGrab::Stop()
{
    if (!Active())
        return;
    renewTimer_.stop();
    qApp->removeEventFilter(this);
    if (xcb_connection_t* connection = QtXcbConnection()) {
        if (held_) {
            xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
        }
        if (arrow_ != 0)
            xcb_free_cursor(connection, arrow_);
        xcb_flush(connection);
    }
    arrow_ = 0;
    grabCursor_ = 0;
    holder_ = nullptr;
    held_ = false;
}

bool InputGrab::Renew()
{
    if (!Active() || !onX11_)
        return false;
    QWindow* home = home_.isVisible() ? home_.windowHandle() : nullptr;
    const bool onHome = home != nullptr && home->isExposed();
    const bool held = GrabOn(onHome ? static_cast<std::uint32_t>(home->winId()) : QtXcbRootWindow());
    holder_ = held && onHome ? home : nullptr;
    held_ = held;
    return held;
}

void InputGrab::ShowArrowEverywhere(bool show)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return;
    if (show && arrow_ == 0) {
        // The X server's own arrow, from its cursor font.
        constexpr std::uint16_t kLeftPointer = 68;
        const xcb_font_t font = xcb_generate_id(connection);
        xcb_open_font(connection, font, 6, "cursor");
        arrow_ = xcb_generate_id(connection);
        xcb_create_glyph_cursor(connection, arrow_, font, font, kLeftPointer, kLeftPointer + 1, 0, 0, 0,
                                0xffff, 0xffff, 0xffff);
        xcb_close_font(connection, font);
    }
    grabCursor_ = show ? arrow_ : XCB_NONE;
    if (held_)
        xcb_change_active_pointer_grab(connection, grabCursor_, XCB_CURRENT_TIME, kPointerEvents);
    xcb_flush(connection);
}

bool InputGrab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && holder_ == nullptr && watched == home_.windowHandle())
        Renew();
    return false;
}

bool InputGrab::GrabOn(std::uint32_t window)
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr || window == 0)
        return false;
    // Taken again by the client that holds it, a grab is changed in place:
    // there is no moment at which nobody holds it.
    const auto keyboardCookie =
        xcb_grab_keyboard(connection, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const auto pointerCookie = xcb_grab_pointer(connection, 1, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, grabCursor_, XCB_CURRENT_TIME);
    const ReplyPtr<xcb_grab_keyboard_reply_t> keyboard(
        xcb_grab_keyboard_reply(connection, keyboardCookie, nullptr), &std::free);
    const ReplyPtr<xcb_grab_pointer_reply_t> pointer(
        xcb_grab_pointer_reply(connection, pointerCookie, nullptr), &std::free);
    // Half a grab is kept (it holds what it holds) but is no lock.
    return keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS && pointer &&
           pointer->status == XCB_GRAB_STATUS_SUCCESS;
}

} // namespace vantro
