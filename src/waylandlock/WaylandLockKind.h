#pragma once

#include "wayland/WaylandDisplay.h"

#include <optional>
#include <string>

namespace vantro {

// How a locked run holds a Wayland session.
enum class WaylandLockKind {
    // ext-session-lock-v1: the compositor keeps the session locked until we
    // unlock it, even if we die.
    SessionLock,
    // wlroots' layer shell with its input inhibitor: our overlays on top and
    // every other client's input held back while we live.
    InhibitedOverlays,
};

// The best the compositor offers; nothing, with why as one line, where it
// offers no way to hold the input.
std::optional<WaylandLockKind> ChooseWaylandLock(const wayland::Offers& offers, std::string& reason);

} // namespace vantro
