/*
 * Checks how PosixPlatform reads and sets the active window on a private X server run by
 * XvfbSession. OnDisplay points DISPLAY at that server and opens its own xcb connection, which the
 * tests use to write root-window properties and to create windows while the PosixPlatform under
 * test reads them. The first test uses a session started with false and expects no active window
 * until it writes _NET_ACTIVE_WINDOW itself. The second uses a session started with true, makes
 * two windows that appear in _NET_CLIENT_LIST, and asks the platform to activate each in turn,
 * polling until the platform reports it.
 */
#include "support/XvfbSession.h"
#include "platform/ScopedEnv.h"
#include "platform/posix/PosixPlatform.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace vantro {
namespace {

using namespace std::chrono_literals;

// Points DISPLAY at the session for the life of the object.
class OnDisplay
{
public:
    explicit OnDisplay(const XvfbSession& session)
        : display_("DISPLAY", session.Display().toLatin1().constData())
    {
        // A null display name makes xcb_connect read DISPLAY, which display_ has already set
        // because it is declared, and so constructed, before connection_.
        connection_.reset(xcb_connect(nullptr, nullptr));
    }

    xcb_connection_t* Connection() const { return connection_.get(); }
    // Takes the root of the first screen in the setup, the only screen the tests create windows
    // on.
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root; }

    xcb_atom_t Atom(const char* name) const
    {
        // only_if_exists is 0, so the atom is created on the server if no client has interned it
        // yet; xcb replies are malloc'd, hence std::free as deleter.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(Connection(), xcb_intern_atom(Connection(), 0, std::strlen(name), name),
                                  nullptr),
            &std::free);
        return reply->atom;
    }

    // A mapped window that the window manager has taken in hand. A manager
    // that has only just started may drop the first request: asking again
    // costs nothing once the window is mapped.
    xcb_window_t ManagedWindow() const
    {
        const xcb_window_t window = xcb_generate_id(Connection());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Connection())).data;
        // A 50x50 window at 0,0 with no attributes, so unlike override-redirect windows it is left
        // to a window manager to take in hand.
        xcb_create_window(Connection(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // Each poll maps the window again and flushes before checking; WaitFor's result is not
        // used, so the window is returned even after 10 seconds without success, and callers check
        // IsManaged themselves.
        XvfbSession::WaitFor(
            [&] {
                xcb_map_window(Connection(), window);
                xcb_flush(Connection());
                return IsManaged(window);
            },
            std::chrono::seconds(10));
        return window;
    }

    bool IsManaged(xcb_window_t window) const
    {
        // long_length is counted in 32-bit units, so at most 64 window ids of _NET_CLIENT_LIST are
        // read.
        const auto cookie =
            xcb_get_property(Connection(), 0, Root(), Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 64);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(Connection(), cookie, nullptr), &std::free);
        if (!reply)
            return false;
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes and each window id in a format-32 property takes 4, so 8
        // bytes give 2 windows; an absent property gives 0 and so false.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(windows, windows + count, window) != windows + count;
    }

private:
    ScopedEnv display_;
    // Declared after display_, so it is destroyed first and the connection closes before DISPLAY
    // is restored.
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_{nullptr, &xcb_disconnect};
};

TEST(PosixPlatformForeground, ReadsTheActiveWindowOfTheRootWindow)
{
    XvfbSession session(200, 200, false);
    ASSERT_TRUE(session.IsRunning());
    OnDisplay display(session);
    PosixPlatform platform;
    EXPECT_EQ(platform.ForegroundWindow(), 0u) << "no window manager, no active window";

    // An id chosen by the test; no window with it needs to exist, since only the property is read
    // back.
    const xcb_window_t active = 0x00a00007;
    const xcb_atom_t activeWindow = display.Atom("_NET_ACTIVE_WINDOW");
    // Format 32 with one element: the property holds exactly the single window id.
    xcb_change_property(display.Connection(), XCB_PROP_MODE_REPLACE, display.Root(), activeWindow,
                        XCB_ATOM_WINDOW, 32, 1, &active);
    xcb_flush(display.Connection());
    // Flushed before polling so the server holds the property by the time the platform reads it.
    EXPECT_TRUE(XvfbSession::WaitFor([&] { return platform.ForegroundWindow() == active; }, 5s));
}

TEST(PosixPlatformForeground, AsksTheWindowManagerToActivateAWindow)
{
    XvfbSession session(200, 200, true);
    ASSERT_TRUE(session.IsRunning());
    OnDisplay display(session);
    PosixPlatform platform;
    const xcb_window_t first = display.ManagedWindow();
    const xcb_window_t second = display.ManagedWindow();
    // Checked again because ManagedWindow returns its window whether or not the wait succeeded.
    ASSERT_TRUE(display.IsManaged(first) && display.IsManaged(second));
    // Returning to first after second shows the platform activates the window asked for, not just
    // the one made last.
    for (const xcb_window_t window : {first, second, first}) {
        platform.SetForegroundWindow(window);
        EXPECT_TRUE(XvfbSession::WaitFor([&] { return platform.ForegroundWindow() == window; }, 10s))
            << "window " << window << ", active " << platform.ForegroundWindow();
    }
}

} // namespace
} // namespace vantro
