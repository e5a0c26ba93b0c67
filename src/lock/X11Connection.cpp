/*
 * Reaches the X server through the connection Qt already holds, and finds the root window of the
 * screen that the DISPLAY variable names, so both follow whatever display Qt itself uses.
 */
#include "lock/X11Connection.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>

namespace vantro {

xcb_connection_t* QtXcbConnection()
{
    if (qGuiApp == nullptr)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

std::uint32_t QtXcbRootWindow()
{
    xcb_connection_t* connection = QtXcbConnection();
    if (connection == nullptr)
        return 0;
    // Qt shows on the screen DISPLAY names (":0.1" is screen 1).
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // When DISPLAY cannot be parsed, screen 0 is used.
    if (xcb_parse_display(qgetenv("DISPLAY").constData(), &host, &display, &screen) == 0)
        screen = 0;
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops at the server's last screen, so a screen number beyond the count falls back to the
    // last one: ":0.3" on a two-screen server gives screen 1.
    for (; roots.rem > 1 && screen > 0; --screen)
        xcb_screen_next(&roots);
    return roots.data->root;
}

} // namespace vantro
