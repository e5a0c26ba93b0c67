#pragma once

#include "raster/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantro {

// A native window id (on X11 the window's XID); 0 means none or unknown.
using WindowHandle = std::uint64_t;

struct Monitor
{
    Rect bounds; // in desktop coordinates
};

// The services of the operating system that the engine needs, behind one
// interface so that tests can put fakes in their place.
class Platform
{
public:
    virtual ~Platform() = default;

    // Full path of the running executable, folder included.
    virtual std::string ExecutablePath() const = 0;
    // The private per-user temporary folder, ending with '/': created 0700
    // when missing, refused (empty result) when it is a symlink or belongs to
    // another user.
    virtual std::string TempFolder() const = 0;
    // The folder the engine loads its platform modules from, ending with '/'.
    virtual std::string SystemFolder() const = 0;

    // Takes the per-user single-instance lock of that name. False when another
    // live process holds it. The lock is held until this process ends; the
    // kernel releases it if the process dies.
    virtual bool AcquireSingleInstance(const std::string& name) = 0;

    virtual WindowHandle ForegroundWindow() const = 0;
    virtual void SetForegroundWindow(WindowHandle window) = 0;

    // Tells the desktop that a screen saver runs (it must not start its own).
    virtual void SetScreenSaverRunning(bool running) = 0;

    // Show/hide counting: show increments, hide decrements a display counter;
    // the cursor is visible while the counter is 0 or more. Returns the new
    // counter.
    virtual int ShowCursor(bool show) = 0;

    // The monitors, the primary one first.
    virtual std::vector<Monitor> Monitors() const = 0;

    // Milliseconds since some fixed point, for timing frames.
    virtual std::uint32_t TickCount() const = 0;

    // The native window's rectangle in desktop coordinates; nothing when no
    // such window exists (any more). A preview asks it for the host's area and
    // to notice that the host has gone.
    virtual std::optional<Rect> WindowRect(WindowHandle /*window*/) const { return std::nullopt; }
};

} // namespace vantro
