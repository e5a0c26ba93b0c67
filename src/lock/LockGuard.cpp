/*
 * Keeps the lock's windows stacked above every other program's window and the keyboard focus on
 * them, by listening on the root window. Start adds SubstructureNotify to the root's event mask
 * and installs the native filter, and Stop writes the saved mask back. The filter answers a
 * foreign window's map or configure with Raise, and a focus loss with a deferred KeepFocus.
 */
#include "lock/LockGuard.h"

#include "lock/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace vantro {

namespace {

// A window of this application that may stand in front: on screen and made.
bool Shown(const QWindow* window)
{
    return window != nullptr && window->isVisible() && window->handle() != nullptr;
}

void RaiseWindow(xcb_connection_t* connection, const QWindow& window)
{
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    // Stack mode Above with no sibling given puts the window at the top of its siblings.
    xcb_configure_window(connection, static_cast<xcb_window_t>(window.winId()), XCB_CONFIG_WINDOW_STACK_MODE,
                         &above);
}

} // namespace

LockGuard::LockGuard(QWidget& home) : home_(home) {}

LockGuard::~LockGuard()
{
    Stop();
}

void LockGuard::Start()
{
    xcb_connection_t* connection = QtXcbConnection();
    // Without Qt's X connection the guard stays inactive, and a second Start is ignored.
    if (active_ || connection == nullptr)
        return;
    root_ = QtXcbRootWindow();
    // The root window's event mask is this application's own: Qt's part of it
    // is kept, and given back by Stop.
    const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, root_), nullptr),
        &std::free);
    // A failed attributes query leaves the saved mask at 0, which Stop then writes back.
    rootMask_ = attributes ? attributes->your_event_mask : 0;
    // SubstructureNotify on the root reports MapNotify and ConfigureNotify for every top-level
    // window, with the event field set to the root.
    const std::uint32_t mask = rootMask_ | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
    active_ = true;
}

void LockGuard::Stop()
{
    if (!active_)
        return;
    // Cleared first so that a later event or a pending KeepFocus does nothing.
    active_ = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (xcb_connection_t* connection = QtXcbConnection()) {
        xcb_change_window_attributes(connection, root_, XCB_CW_EVENT_MASK, &rootMask_);
        xcb_flush(connection);
    }
}

void LockGuard::Raise()
{
    xcb_connection_t* connection = QtXcbConnection();
    if (!active_ || connection == nullptr)
        return;
    QWindow* modal = QGuiApplication::modalWindow();
    // The modal window is left out here and raised last, so it ends up above the others.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window != modal && Shown(window))
            RaiseWindow(connection, *window);
    if (Shown(modal))
        RaiseWindow(connection, *modal);
    xcb_flush(connection);
}

bool LockGuard::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!active_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client; masking it handles such events like real
    // ones.
    switch (event->response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
        const auto* map = static_cast<const xcb_map_notify_event_t*>(message);
        // Raise restacks this application's windows, which brings ConfigureNotify for them; the
        // Ours check keeps that from calling Raise again without end.
        if (map->event == root_ && !Ours(map->window))
            Raise();
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        // Another program's window raised (or moved) over the lock.
        const auto* configure = static_cast<const xcb_configure_notify_event_t*>(message);
        if (configure->event == root_ && !Ours(configure->window))
            Raise();
        break;
    }
    case XCB_FOCUS_OUT: {
        // Looked at once Qt has seen the change too, and once for a burst.
        const auto* focus = static_cast<const xcb_focus_out_event_t*>(message);
        // Focus changes made by a grab are skipped, and the pending flag folds a burst of FocusOut
        // into one check that runs on the event loop.
        if (focus->mode != XCB_NOTIFY_MODE_GRAB && Ours(focus->event) && !focusCheckPending_) {
            focusCheckPending_ = true;
            QTimer::singleShot(0, this, &LockGuard::KeepFocus);
        }
        break;
    }
    default:
        break;
    }
    // Qt handles every event as well.
    return false;
}

bool LockGuard::Ours(std::uint32_t window) const
{
    // Only windows with a platform window count, so winId() is never asked of one that has none.
    for (const QWindow* own : QGuiApplication::allWindows())
        if (own->handle() != nullptr && static_cast<std::uint32_t>(own->winId()) == window)
            return true;
    return false;
}

void LockGuard::KeepFocus()
{
    focusCheckPending_ = false;
    xcb_connection_t* connection = QtXcbConnection();
    if (!active_ || connection == nullptr)
        return;
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    // A failed query, or focus already on one of this application's windows, leaves the focus
    // alone.
    if (!focus || Ours(focus->focus))
        return;
    QWindow* modal = QGuiApplication::modalWindow();
    // The dialog gets the focus while it is shown, else the home window; when neither is shown,
    // nothing changes.
    QWindow* target = Shown(modal) ? modal : home_.windowHandle();
    if (!Shown(target))
        return;
    // With RevertTo Parent, the focus falls to the target's parent if the target goes away.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(target->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace vantro
