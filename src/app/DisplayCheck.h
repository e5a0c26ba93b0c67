#pragma once

#include <string>
#include <string_view>

namespace vantro {

// How a run's windows reach the screen.
enum class DisplayRoute {
    // Qt's xcb platform: X11, or XWayland in a Wayland session. Hosts hand
    // the engine X11 window ids, so previews and hosted runs go this way.
    X11,
    // Qt's own Wayland platform, for ordinary windows (the settings dialog).
    QtWayland,
    // Full screen in a Wayland session: Qt paints offscreen and our own client
    // covers every output with it (Qt's platform cannot make overlays).
    OwnWayland,
    // A platform the user named that needs no display (offscreen, minimal):
    // left as it is.
    AsNamed,
};

// qtPlatform is QT_QPA_PLATFORM as the user set it (any letter case, options
// after a colon); a Wayland session is one with WAYLAND_DISPLAY set.
DisplayRoute ChooseDisplayRoute(std::string_view qtPlatform, bool waylandSession, bool fullScreen,
                                bool needsX11Window);

// Has Qt use xcb and checks that the X display can be reached. Returns why
// nothing can be shown, as one line for the user, or empty.
std::string PrepareX11Display(bool waylandSession);

// Has Qt use its Wayland platform and checks that the compositor answers.
std::string PrepareQtWaylandDisplay();

} // namespace vantro
