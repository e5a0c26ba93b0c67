#include "app/DisplayCheck.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace vantro {

std::string PrepareX11Display()
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform.startsWith("wayland")) {
        platform = "xcb";
        qputenv("QT_QPA_PLATFORM", platform);
    }
    if (platform != "xcb")
        return {};

    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            return "this screen saver needs an X11 display: the Wayland session offers no XWayland (DISPLAY "
                   "is "
                   "not set)";
        return "no display to show the screen saver on: DISPLAY is not set";
    }
    // Qt would abort on a display it cannot open, with advice that does not
    // apply; asking first gives the user the real reason.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reached)
        return "cannot open the X display \"" + display.toStdString() + "\"";
    return {};
}

} // namespace vantro
