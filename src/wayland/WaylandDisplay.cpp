/*
 * Connects to a Wayland compositor, binds the globals it uses from the registry, and puts a cover
 * surface on each output through layer shell, xdg-shell or an ext-session-lock. Registry events
 * come in through Global and GlobalRemoved. Output descriptions come in through OutputDescribed,
 * which covers an output the first time it is fully described while covering is on. covering_ and
 * lock_ hold the covering state, and Cover picks the kind of surface from them, with a held lock
 * taking precedence. Dispatch is one step of the event loop: it flushes, reads, dispatches, drops
 * closed covers and reports a broken connection in error_.
 */
#include "wayland/WaylandDisplay.h"

#include "ext-session-lock-v1-client-protocol.h"
#include "wlr-input-inhibitor-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>

namespace vantro::wayland {

// An output with the way back to its display, for its listener.
struct WaylandDisplay::TrackedOutput : Output
{
    // Set when the output is bound so that its listener can reach OutputDescribed.
    WaylandDisplay* display = nullptr;
};

namespace {

// wl_surface.damage_buffer, so that damage is in the frame's own pixels.
constexpr std::uint32_t kCompositorVersion = 4;

WaylandDisplay* Of(void* data)
{
    return static_cast<WaylandDisplay*>(data);
}

const wl_registry_listener kRegistryListener = {
    .global = [](void* data, wl_registry*, uint32_t name, const char* interface,
                 uint32_t version) { Of(data)->Global(name, interface, version); },
    .global_remove = [](void* data, wl_registry*, uint32_t name) { Of(data)->GlobalRemoved(name); },
};

const xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void* data, xdg_wm_base*, uint32_t serial) { Of(data)->Pong(serial); },
};

using Tracked = WaylandDisplay::TrackedOutput;

Tracked* OutputOf(void* data)
{
    return static_cast<Tracked*>(data);
}

const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                   int32_t) {},
    .mode =
        [](void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
            // Only the current mode is kept; other modes the output lists are ignored.
            if (flags & WL_OUTPUT_MODE_CURRENT) {
                OutputOf(data)->width = width;
                OutputOf(data)->height = height;
            }
        },
    .done = [](void* data, wl_output*) { OutputOf(data)->display->OutputDescribed(*OutputOf(data)); },
    .scale = [](void* data, wl_output*, int32_t factor) { OutputOf(data)->scale = factor; },
    .name = [](void* data, wl_output*, const char* name) { OutputOf(data)->name = name; },
    .description = [](void*, wl_output*, const char*) {},
};

// Binds a global and casts the untyped proxy to its protocol type.
template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t version)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

} // namespace

WaylandDisplay::WaylandDisplay() = default;

WaylandDisplay::~WaylandDisplay()
{
    Disconnect();
}

bool WaylandDisplay::Connect(const std::string& name)
{
    Disconnect();
    // An empty name passes null, which lets libwayland pick the socket itself.
    display_ = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (!display_) {
        // Names the display in the message. "wayland-0" is shown when neither a name nor
        // WAYLAND_DISPLAY is set, and errno comes from the failed connect.
        const char* named = name.empty() ? std::getenv("WAYLAND_DISPLAY") : name.c_str();
        error_ = std::string("cannot connect to the Wayland display \"") + (named ? named : "wayland-0") +
                 "\": " + std::strerror(errno);
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The first roundtrip names the globals; the second brings what the
    // bound ones say at once (outputs' modes, the seat's devices).
    if (!Roundtrip() || !Roundtrip())
        return false;
    // Global binds the compositor only at version 4 or later, so an older one leaves this null.
    if (!compositor_) {
        error_ = "the compositor offers no wl_compositor of version " + std::to_string(kCompositorVersion);
        return false;
    }
    if (!shm_) {
        error_ = "the compositor offers no shared-memory buffers (wl_shm)";
        return false;
    }
    return true;
}

void WaylandDisplay::Global(std::uint32_t name, const char* interface, std::uint32_t version)
{
    // Records every offered interface name, bound or not.
    const std::string_view kind = interface;
    offers_.interfaces.emplace_back(kind);
    if (kind == wl_compositor_interface.name) {
        // For example, a wl_compositor offered at version 3 sets this false and is not bound.
        offers_.compositor = version >= kCompositorVersion;
        if (offers_.compositor)
            compositor_ = Bind<wl_compositor>(registry_, name, &wl_compositor_interface, kCompositorVersion);
    } else if (kind == wl_shm_interface.name) {
        offers_.shm = true;
        shm_ = Bind<wl_shm>(registry_, name, &wl_shm_interface, 1);
    } else if (kind == wl_seat_interface.name) {
        offers_.seat = true;
        // Only the first seat: a screen saver answers whoever sits there.
        if (!seat_)
            seat_ = std::make_unique<SeatInput>(
                Bind<wl_seat>(registry_, name, &wl_seat_interface, std::min<std::uint32_t>(version, 5)),
                name);
    } else if (kind == wl_output_interface.name) {
        // Held by unique_ptr so its address, which is listener data, stays fixed while outputs_
        // grows.
        auto output = std::make_unique<TrackedOutput>();
        output->display = this;
        output->globalName = name;
        // Version 4 names the connector; 2 ends each description with done.
        output->handle =
            Bind<wl_output>(registry_, name, &wl_output_interface, std::min<std::uint32_t>(version, 4));
        wl_output_add_listener(output->handle, &kOutputListener, output.get());
        outputs_.push_back(std::move(output));
        // Outputs older than the done event never send one, so they are treated as described as
        // soon as they are bound.
        if (version < WL_OUTPUT_DONE_SINCE_VERSION)
            OutputDescribed(*outputs_.back());
    } else if (kind == xdg_wm_base_interface.name) {
        offers_.xdgWmBase = true;
        wmBase_ =
            Bind<xdg_wm_base>(registry_, name, &xdg_wm_base_interface, std::min<std::uint32_t>(version, 2));
        // Each ping is answered through Pong.
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
    } else if (kind == zwlr_layer_shell_v1_interface.name) {
        // Records the offered version, while the bind itself is capped at 4.
        offers_.layerShellVersion = version;
        layerShell_ = Bind<zwlr_layer_shell_v1>(registry_, name, &zwlr_layer_shell_v1_interface,
                                                std::min<std::uint32_t>(version, 4));
    } else if (kind == zwlr_input_inhibit_manager_v1_interface.name) {
        offers_.inputInhibitor = true;
        inhibitManager_ =
            Bind<zwlr_input_inhibit_manager_v1>(registry_, name, &zwlr_input_inhibit_manager_v1_interface, 1);
    } else if (kind == ext_session_lock_manager_v1_interface.name) {
        offers_.sessionLock = true;
        lockManager_ =
            Bind<ext_session_lock_manager_v1>(registry_, name, &ext_session_lock_manager_v1_interface, 1);
    }
}

void WaylandDisplay::GlobalRemoved(std::uint32_t name)
{
    // Only outputs are tracked, so removal of any other global is ignored.
    const auto output = std::find_if(outputs_.begin(), outputs_.end(),
                                     [name](const auto& o) { return o->globalName == name; });
    if (output == outputs_.end())
        return;
    // Covers on that output are destroyed before the output proxy is released.
    std::erase_if(covers_, [name](const auto& cover) { return cover->OutputGlobal() == name; });
    if (wl_output_get_version((*output)->handle) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release((*output)->handle);
    else
        wl_output_destroy((*output)->handle);
    // This frees the TrackedOutput that served as listener data, after its proxy is gone.
    outputs_.erase(output);
}

void WaylandDisplay::OutputDescribed(TrackedOutput& output)
{
    // Later done events, such as after a mode change, add no second cover.
    const bool first = !output.described;
    output.described = true;
    if (first && IsCovering())
        Cover(output);
}

void WaylandDisplay::Pong(std::uint32_t serial)
{
    xdg_wm_base_pong(wmBase_, serial);
}

// The pointers stay valid until that output is removed or the display disconnects.
std::vector<const Output*> WaylandDisplay::Outputs() const
{
    std::vector<const Output*> result;
    for (const auto& output : outputs_)
        result.push_back(output.get());
    return result;
}

std::optional<CoverShell> WaylandDisplay::PreferredShell() const
{
    // Layer shell is preferred when both shells are offered.
    if (layerShell_)
        return CoverShell::LayerShell;
    if (wmBase_)
        return CoverShell::XdgShell;
    return std::nullopt;
}

bool WaylandDisplay::CoverOutputs(CoverShell shell)
{
    if (!display_) {
        error_ = "not connected to a Wayland display";
        return false;
    }
    if (shell == CoverShell::LayerShell && !layerShell_) {
        error_ = "the compositor offers no layer shell (zwlr_layer_shell_v1)";
        return false;
    }
    if (shell == CoverShell::XdgShell && !wmBase_) {
        error_ = "the compositor offers no xdg-shell";
        return false;
    }
    if (lock_ && lock_->IsHeld()) {
        error_ = "the session is locked: its lock surfaces cover the outputs";
        return false;
    }
    // Any earlier covers are replaced. Outputs not yet described are covered when their first done
    // event arrives.
    covers_.clear();
    covering_ = shell;
    for (const auto& output : outputs_) {
        if (output->described)
            Cover(*output);
    }
    // EAGAIN means the socket was full and the rest stays queued for a later flush.
    return wl_display_flush(display_) >= 0 || errno == EAGAIN;
}

bool WaylandDisplay::IsCovering() const
{
    // A held lock counts as covering even when covering_ is empty.
    return covering_ || (lock_ && lock_->IsHeld());
}

SessionLock* WaylandDisplay::LockSession()
{
    if (!display_) {
        error_ = "not connected to a Wayland display";
        return nullptr;
    }
    if (!lockManager_) {
        error_ = "the compositor offers no session lock (ext_session_lock_manager_v1)";
        return nullptr;
    }
    if (lock_ && lock_->IsHeld()) {
        error_ = "the session lock is already asked for or held";
        return nullptr;
    }
    // The lock surfaces take the covers' place: once locked, the compositor
    // shows nothing else.
    covers_.clear();
    // Clearing covering_ lets RemoveClosedCovers drop the lock surfaces once the lock ends.
    covering_.reset();
    // Created before the loop below so that Cover picks lock surfaces.
    lock_ = std::make_unique<SessionLock>(lockManager_);
    for (const auto& output : outputs_) {
        if (output->described)
            Cover(*output);
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        CheckConnection();
        return nullptr;
    }
    return lock_.get();
}

void WaylandDisplay::Cover(const Output& output)
{
    std::unique_ptr<CoverSurface> cover;
    // A held lock comes first, then layer shell; anything else gets an xdg-shell surface.
    if (lock_ && lock_->IsHeld())
        cover = CoverSurface::OnSessionLock(compositor_, shm_, lock_->Handle(), output);
    else if (covering_ == CoverShell::LayerShell)
        cover = CoverSurface::OnLayerShell(compositor_, shm_, layerShell_, output);
    else
        cover = CoverSurface::OnXdgShell(compositor_, shm_, wmBase_, output);
    // Captures this; covers_ owns the covers, so they do not outlive the display.
    cover->onReady = [this](CoverSurface& ready) {
        if (onCoverReady)
            onCoverReady(ready);
    };
    covers_.push_back(std::move(cover));
}

std::vector<CoverSurface*> WaylandDisplay::Covers() const
{
    std::vector<CoverSurface*> result;
    for (const auto& cover : covers_)
        result.push_back(cover.get());
    return result;
}

bool WaylandDisplay::InhibitInput()
{
    if (!display_) {
        error_ = "not connected to a Wayland display";
        return false;
    }
    if (!inhibitManager_) {
        error_ = "the compositor offers no input inhibitor";
        return false;
    }
    // A second call is a no-op that reports success.
    if (inhibitor_)
        return true;
    inhibitor_ = zwlr_input_inhibit_manager_v1_get_inhibitor(inhibitManager_);
    // Another client holding one already is a protocol error: learn it now.
    return Roundtrip();
}

int WaylandDisplay::Fd() const
{
    // -1 when not connected.
    return display_ ? wl_display_get_fd(display_) : -1;
}

bool WaylandDisplay::Flush()
{
    if (!display_) {
        error_ = "not connected to a Wayland display";
        return false;
    }
    if (wl_display_flush(display_) < 0 && errno != EAGAIN)
        return FlushFailed(errno);
    return true;
}

bool WaylandDisplay::FlushFailed(int error)
{
    // libwayland leaves a compositor that closed the connection (EPIPE) to be
    // found by a read; nothing may be read any more, so it is said here.
    if (!CheckConnection())
        return false;
    error_ = std::string("the connection to the compositor broke: ") + std::strerror(error);
    return false;
}

bool WaylandDisplay::Dispatch(int timeoutMs)
{
    if (!display_) {
        error_ = "not connected to a Wayland display";
        return false;
    }
    // prepare_read refuses while events are still queued, so the queue is dispatched until it
    // agrees.
    while (wl_display_prepare_read(display_) != 0)
        wl_display_dispatch_pending(display_);
    // The flush comes before poll so that requests made by handlers reach the compositor before
    // the wait. On failure the prepared read is cancelled.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        const int error = errno;
        wl_display_cancel_read(display_);
        return FlushFailed(error);
    }
    pollfd watched = {wl_display_get_fd(display_), POLLIN, 0};
    // A hang-up is read too: the read finds the end and says so.
    if (poll(&watched, 1, timeoutMs) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)))
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    // Listeners run here and may close covers or end the lock, so the cleanup comes after.
    wl_display_dispatch_pending(display_);
    // Then CheckConnection reports a protocol error or lost connection that the read found.
    RemoveClosedCovers();
    return CheckConnection();
}

void WaylandDisplay::RemoveClosedCovers()
{
    // A lock that is over (unlocked, refused or ended) leaves its surfaces
    // unused; the compositor shows them no more.
    if (lock_ && !lock_->IsHeld() && !covering_)
        covers_.clear();
    // Covers the compositor closed are destroyed.
    std::erase_if(covers_, [](const auto& cover) { return cover->IsClosed(); });
}

bool WaylandDisplay::Roundtrip()
{
    // Both outcomes are judged by the display's error state.
    if (wl_display_roundtrip(display_) < 0)
        return CheckConnection();
    return CheckConnection();
}

bool WaylandDisplay::CheckConnection()
{
    const int error = wl_display_get_error(display_);
    // 0 means no fatal error.
    if (error == 0)
        return true;
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        // Names the error code and the interface of the object it was raised on, if known.
        const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
        error_ = "the compositor refused a request: error " + std::to_string(code) + " on " +
                 (interface ? interface->name : "an unknown object");
    } else {
        // For any other errno the connection is treated as broken and the message says so.
        error_ = std::string("the connection to the compositor broke: ") + std::strerror(error);
    }
    return false;
}

void WaylandDisplay::Disconnect()
{
    if (!display_)
        return;
    // Covers go first, then the lock, then objects made from the managers, then the managers,
    // globals and registry.
    covers_.clear();
    covering_.reset();
    // Destroyed only if not yet locked; a held lock is left to the compositor.
    lock_.reset();
    if (lockManager_)
        ext_session_lock_manager_v1_destroy(lockManager_);
    if (inhibitor_)
        zwlr_input_inhibitor_v1_destroy(inhibitor_);
    inhibitor_ = nullptr;
    seat_.reset();
    for (const auto& output : outputs_) {
        if (wl_output_get_version(output->handle) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(output->handle);
        else
            wl_output_destroy(output->handle);
    }
    outputs_.clear();
    if (inhibitManager_)
        zwlr_input_inhibit_manager_v1_destroy(inhibitManager_);
    if (layerShell_) {
        // Only versions that have a destroy request send one; older binds only drop the proxy on
        // this side.
        if (zwlr_layer_shell_v1_get_version(layerShell_) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
            zwlr_layer_shell_v1_destroy(layerShell_);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layerShell_));
    }
    if (wmBase_)
        xdg_wm_base_destroy(wmBase_);
    if (shm_)
        wl_shm_destroy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    wl_registry_destroy(registry_);
    // Sends the queued destroy requests before the connection closes.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
    display_ = nullptr;
    registry_ = nullptr;
    compositor_ = nullptr;
    shm_ = nullptr;
    wmBase_ = nullptr;
    layerShell_ = nullptr;
    inhibitManager_ = nullptr;
    lockManager_ = nullptr;
    // Clears the offers so a later Connect starts from nothing.
    offers_ = {};
}

} // namespace vantro::wayland
