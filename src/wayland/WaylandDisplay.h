#pragma once

#include "wayland/CoverSurface.h"
#include "wayland/Output.h"
#include "wayland/SeatInput.h"
#include "wayland/SessionLock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct ext_session_lock_manager_v1;
struct wl_compositor;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct xdg_wm_base;
struct zwlr_input_inhibit_manager_v1;
struct zwlr_input_inhibitor_v1;
struct zwlr_layer_shell_v1;

namespace vantro::wayland {

// How full-screen surfaces are made: overlays of the layer shell (above
// panels, the keyboard to themselves) or full-screen xdg toplevels.
enum class CoverShell { LayerShell, XdgShell };

// What the compositor offers that decides how we run: layer-shell overlays or
// full-screen toplevels, and whether input can be held for a lock.
struct Offers
{
    bool compositor = false;
    bool shm = false;
    bool seat = false;
    bool xdgWmBase = false;
    std::uint32_t layerShellVersion = 0;
    bool inputInhibitor = false;
    bool sessionLock = false;
    // Every global the compositor named, in the order it named them.
    std::vector<std::string> interfaces;
};

// A connection to the Wayland compositor, the globals we use bound, its
// outputs followed as they come and go, and (once asked) a surface covering
// every one of them. Single-threaded: events arrive in Dispatch(). Every
// failure leaves a one-line reason in Error().
class WaylandDisplay
{
public:
    WaylandDisplay();
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // Connects to the named display, or WAYLAND_DISPLAY's when empty, and
    // learns its globals, outputs and seat. False when there is none or it
    // lacks what any surface of ours needs (compositor v4, shm).
    bool Connect(const std::string& name = {});
    const std::string& Error() const { return error_; }
    const Offers& Offered() const { return offers_; }
    std::vector<const Output*> Outputs() const;
    // The keyboard and pointer of the first seat; null without a seat.
    SeatInput* Input() { return seat_.get(); }

    // The shell covers are best made with: the layer shell where offered,
    // else xdg-shell; nothing when neither is.
    std::optional<CoverShell> PreferredShell() const;
    // Covers every output, now and as outputs are added, with that shell.
    // False when it is not offered.
    bool CoverOutputs(CoverShell shell);
    std::vector<CoverSurface*> Covers() const;
    // Called when a cover can take a frame (see CoverSurface::onReady).
    std::function<void(CoverSurface&)> onCoverReady;

    // Asks the compositor to lock the session and puts a lock surface on every
    // output, now and as outputs are added, in place of any covers: Covers()
    // and onCoverReady then serve the lock surfaces, and the keyboard comes
    // through Input() as before. The lock is not held until it says
    // IsLocked() (see SessionLock); its surfaces go once it is over. Null (and
    // why in Error()) when not connected, not offered, or a lock is held.
    // The lock stays the display's until the next LockSession or Disconnect.
    SessionLock* LockSession();

    // Has the compositor send input to our surfaces alone, until Disconnect.
    // False (and why in Error()) where it is not offered or refused.
    bool InhibitInput();

    // The connection's file descriptor, for an event loop to watch.
    int Fd() const;
    // Sends what is queued without waiting for the compositor to read it all.
    // False once the connection failed.
    bool Flush();
    // Sends what is queued, waits up to timeoutMs for events (-1: for ever)
    // and handles them. False once the connection failed (Error() says why).
    bool Dispatch(int timeoutMs);
    void Disconnect();

    // Registry entry points; not for callers.
    void Global(std::uint32_t name, const char* interface, std::uint32_t version);
    void GlobalRemoved(std::uint32_t name);
    struct TrackedOutput;
    void OutputDescribed(TrackedOutput& output);
    void Pong(std::uint32_t serial);

private:
    bool Roundtrip();
    bool CheckConnection();
    // A flush that failed with error: false, and why in Error().
    bool FlushFailed(int error);
    void Cover(const Output& output);
    void RemoveClosedCovers();
    bool IsCovering() const;

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zwlr_input_inhibit_manager_v1* inhibitManager_ = nullptr;
    zwlr_input_inhibitor_v1* inhibitor_ = nullptr;
    ext_session_lock_manager_v1* lockManager_ = nullptr;
    std::unique_ptr<SeatInput> seat_;
    std::vector<std::unique_ptr<TrackedOutput>> outputs_;
    std::vector<std::unique_ptr<CoverSurface>> covers_;
    std::optional<CoverShell> covering_;
    std::unique_ptr<SessionLock> lock_;
    Offers offers_;
    std::string error_;
};

} // namespace vantro::wayland
