// The rectangle of another program's window, read from the X server, and its
// absence once that window is gone.
#include "platform/ScopedEnv.h"
#include "platform/posix/PosixPlatform.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vantro {
namespace {

// Each test gets its own X server through the member x, started with the fixture, and a connection
// of its own to create windows.
class WindowRectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning());
        // Connects by the session's display name directly; the platform finds the server through
        // DISPLAY, set in the test.
        connection = xcb_connect(x.Display().toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
    }

    void TearDown() override { xcb_disconnect(connection); }

    void Sync()
    {
        // Waiting for a GetInputFocus reply makes the server handle every earlier request, so
        // created or destroyed windows are in place before the platform looks.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    xcb_window_t MakeWindow(xcb_window_t parent, int x0, int y0, int width, int height)
    {
        const xcb_window_t window = xcb_generate_id(connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // Override-redirect keeps any window manager from moving or reparenting the window, so it
        // stays where it was put.
        const std::uint32_t overrideRedirect = 1;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, parent, std::int16_t(x0),
                          std::int16_t(y0), std::uint16_t(width), std::uint16_t(height), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT,
                          &overrideRedirect);
        xcb_map_window(connection, window);
        Sync();
        return window;
    }

    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root; }

    XvfbSession x{640, 480, false};
    xcb_connection_t* connection = nullptr;
};

TEST_F(WindowRectTest, GivesTheWindowsPlaceOnTheScreenUntilItIsDestroyed)
{
    const ScopedEnv display("DISPLAY", x.Display().toLatin1().constData());
    PosixPlatform platform;
    const xcb_window_t outer = MakeWindow(Root(), 30, 20, 300, 200);
    const xcb_window_t inner = MakeWindow(outer, 5, 7, 152, 112);

    // Rect is left, top, right, bottom: 30 + 300 = 330 and 20 + 200 = 220.
    EXPECT_EQ(platform.WindowRect(outer), (Rect{30, 20, 330, 220}));
    // The child at 5,7 inside outer lies at 35,27 on the screen; 35 + 152 = 187 and 27 + 112 =
    // 139.
    EXPECT_EQ(platform.WindowRect(inner), (Rect{35, 27, 187, 139})) << "in screen coordinates";

    xcb_destroy_window(connection, outer);
    Sync();
    // Destroying a window destroys its children, so inner is gone as well.
    EXPECT_FALSE(platform.WindowRect(inner).has_value()) << "gone with its parent";
    EXPECT_FALSE(platform.WindowRect(outer).has_value());
    EXPECT_FALSE(platform.WindowRect(0).has_value());
    // 1 << 40 does not fit the 32-bit X id, so it must not be cut down to some other window.
    EXPECT_FALSE(platform.WindowRect(WindowHandle(1) << 40).has_value()) << "no X window has such an id";
}

} // namespace
} // namespace vantro
