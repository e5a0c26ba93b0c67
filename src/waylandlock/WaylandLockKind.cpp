/*
 * Chooses how to hold the session from what the compositor offers.
 */
#include "waylandlock/WaylandLockKind.h"

namespace vantro {

std::optional<WaylandLockKind> ChooseWaylandLock(const wayland::Offers& offers, std::string& reason)
{
    // The session lock comes first; overlays need both the layer shell (any version) and the input
    // inhibitor.
    if (offers.sessionLock)
        return WaylandLockKind::SessionLock;
    if (offers.layerShellVersion > 0 && offers.inputInhibitor)
        return WaylandLockKind::InhibitedOverlays;
    reason = "the compositor offers no way to hold the keyboard (neither ext-session-lock-v1 nor the layer "
             "shell with an input inhibitor)";
    return std::nullopt;
}

} // namespace vantro
