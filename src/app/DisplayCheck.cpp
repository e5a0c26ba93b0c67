#include "app/DisplayCheck.h"

#include "wayland/WaylandDisplay.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <xcb/xcb.h>

namespace vantro {

namespace {

std::string PlatformName(std::string_view qtPlatform)
{
    std::string name(qtPlatform.substr(0, qtPlatform.find(':')));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

} // namespace

DisplayRoute ChooseDisplayRoute(std::string_view qtPlatform, bool waylandSession, bool fullScreen,
                                bool needsX11Window)
{
    const std::string named = PlatformName(qtPlatform);
    const bool wayland = named.starts_with("wayland");
    if (!named.empty() && named != "xcb" && !wayland)
        return DisplayRoute::AsNamed;
    if (named == "xcb" || !waylandSession || needsX11Window)
        return DisplayRoute::X11;
    return fullScreen ? DisplayRoute::OwnWayland : DisplayRoute::QtWayland;
}

std::string PrepareX11Display(bool waylandSession)
{
    // Qt matches platform names in any letter case.
    if (qgetenv("QT_QPA_PLATFORM").toLower().split(':').value(0) != "xcb")
        qputenv("QT_QPA_PLATFORM", "xcb");
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) {
        if (waylandSession)
            return "this run mode needs an X11 display: the Wayland session offers no XWayland (DISPLAY is "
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

std::string PrepareQtWaylandDisplay()
{
    // Qt too would abort on a compositor it cannot reach.
    wayland::WaylandDisplay display;
    if (!display.Connect())
        return display.Error();
    qputenv("QT_QPA_PLATFORM", "wayland");
    return {};
}

} // namespace vantro
