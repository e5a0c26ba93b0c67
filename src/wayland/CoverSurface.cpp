/*
 * Puts frames on one output through a single wl_surface, which gets one of three roles depending
 * on the factory used. The listeners route compositor events into Configure, AckConfigure,
 * FrameDone and Close. An acked configure fixes the buffer size and calls onReady. After that,
 * Present copies damaged rects into one of two shm buffers, attaches it and asks for a frame
 * callback. Until that callback arrives through FrameDone, CanPresent refuses, so at most one
 * frame is in flight, and onReady tells when the next may go.
 */
#include "wayland/CoverSurface.h"

#include "wayland/Output.h"

#include "ext-session-lock-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

namespace vantro::wayland {
namespace {

CoverSurface* Of(void* data)
{
    // Recovers the CoverSurface passed as user data to each add_listener call.
    return static_cast<CoverSurface*>(data);
}

const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure =
        [](void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
            // Layer and lock configures carry size and serial together: the size is stored first,
            // then applied by the ack.
            Of(data)->Configure(static_cast<int>(width), static_cast<int>(height));
            Of(data)->AckConfigure(serial);
        },
    .closed = [](void* data, zwlr_layer_surface_v1*) { Of(data)->Close(); },
};

const xdg_surface_listener kXdgSurfaceListener = {
    .configure = [](void* data, xdg_surface*, uint32_t serial) { Of(data)->AckConfigure(serial); },
};

// Bounds and capabilities events are ignored with empty handlers.
const xdg_toplevel_listener kToplevelListener = {
    .configure = [](void* data, xdg_toplevel*, int32_t width, int32_t height,
                    wl_array*) { Of(data)->Configure(width, height); },
    .close = [](void* data, xdg_toplevel*) { Of(data)->Close(); },
    .configure_bounds = [](void*, xdg_toplevel*, int32_t, int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const ext_session_lock_surface_v1_listener kLockSurfaceListener = {
    .configure =
        [](void* data, ext_session_lock_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
            Of(data)->Configure(static_cast<int>(width), static_cast<int>(height));
            Of(data)->AckConfigure(serial);
        },
};

// The done event frees the way for the next frame.
const wl_callback_listener kFrameListener = {
    .done = [](void* data, wl_callback*, uint32_t) { Of(data)->FrameDone(); },
};

// Used as the layer surface's namespace and as the toplevel's app id.
constexpr const char* kNamespace = "vantroscreen";

} // namespace

// An output that reports no positive scale is taken as scale 1.
CoverSurface::CoverSurface(wl_compositor* compositor, wl_shm* shm, const Output& output)
    : shm_(shm), outputGlobal_(output.globalName), outputWidth_(output.width), outputHeight_(output.height),
      scale_(output.scale > 0 ? output.scale : 1), surface_(wl_compositor_create_surface(compositor))
{
    // Frames are made at the output's own resolution, whatever its scale.
    if (wl_surface_get_version(surface_) >= WL_SURFACE_SET_BUFFER_SCALE_SINCE_VERSION)
        wl_surface_set_buffer_scale(surface_, scale_);
    else
        scale_ = 1;
}

std::unique_ptr<CoverSurface> CoverSurface::OnLayerShell(wl_compositor* compositor, wl_shm* shm,
                                                         zwlr_layer_shell_v1* layerShell,
                                                         const Output& output)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<CoverSurface> cover(new CoverSurface(compositor, shm, output));
    cover->layerSurface_ = zwlr_layer_shell_v1_get_layer_surface(
        layerShell, cover->surface_, output.handle, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(cover->layerSurface_, &kLayerListener, cover.get());
    zwlr_layer_surface_v1_set_anchor(
        cover->layerSurface_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                  ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // -1: drawn over panels too, not moved aside by their exclusive zones.
    zwlr_layer_surface_v1_set_exclusive_zone(cover->layerSurface_, -1);
    // Exclusive keyboard interactivity keeps key presses on the cover while it is shown.
    zwlr_layer_surface_v1_set_keyboard_interactivity(cover->layerSurface_,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    // 0x0 with every edge anchored: the compositor gives the output's size.
    zwlr_layer_surface_v1_set_size(cover->layerSurface_, 0, 0);
    // The first commit carries no buffer; the configure it asks for does.
    wl_surface_commit(cover->surface_);
    return cover;
}

std::unique_ptr<CoverSurface> CoverSurface::OnXdgShell(wl_compositor* compositor, wl_shm* shm,
                                                       xdg_wm_base* wmBase, const Output& output)
{
    std::unique_ptr<CoverSurface> cover(new CoverSurface(compositor, shm, output));
    cover->xdgSurface_ = xdg_wm_base_get_xdg_surface(wmBase, cover->surface_);
    xdg_surface_add_listener(cover->xdgSurface_, &kXdgSurfaceListener, cover.get());
    // The toplevel role is set up before the first commit, which then asks for the configure.
    cover->toplevel_ = xdg_surface_get_toplevel(cover->xdgSurface_);
    xdg_toplevel_add_listener(cover->toplevel_, &kToplevelListener, cover.get());
    xdg_toplevel_set_app_id(cover->toplevel_, kNamespace);
    xdg_toplevel_set_title(cover->toplevel_, "Vantroscreen");
    // The toplevel configure that follows brings the full-screen size.
    xdg_toplevel_set_fullscreen(cover->toplevel_, output.handle);
    wl_surface_commit(cover->surface_);
    return cover;
}

std::unique_ptr<CoverSurface> CoverSurface::OnSessionLock(wl_compositor* compositor, wl_shm* shm,
                                                          ext_session_lock_v1* lock, const Output& output)
{
    std::unique_ptr<CoverSurface> cover(new CoverSurface(compositor, shm, output));
    cover->lockSurface_ = ext_session_lock_v1_get_lock_surface(lock, cover->surface_, output.handle);
    ext_session_lock_surface_v1_add_listener(cover->lockSurface_, &kLockSurfaceListener, cover.get());
    // No commit: the compositor configures a lock surface unasked, and any
    // commit before that configure is acked is an error.
    return cover;
}

// Role objects are destroyed before their wl_surface, and the toplevel before the xdg_surface it
// was made from.
CoverSurface::~CoverSurface()
{
    // Destroying a pending callback keeps its done event from reaching a deleted object.
    if (frameCallback_)
        wl_callback_destroy(frameCallback_);
    if (layerSurface_)
        zwlr_layer_surface_v1_destroy(layerSurface_);
    if (toplevel_)
        xdg_toplevel_destroy(toplevel_);
    if (lockSurface_)
        ext_session_lock_surface_v1_destroy(lockSurface_);
    if (xdgSurface_)
        xdg_surface_destroy(xdgSurface_);
    wl_surface_destroy(surface_);
    // The buffers go after the surface that showed them.
    for (auto& buffer : buffers_)
        buffer.reset();
}

void CoverSurface::Configure(int logicalWidth, int logicalHeight)
{
    // Only stored: the size counts once AckConfigure takes it.
    pendingWidth_ = logicalWidth;
    pendingHeight_ = logicalHeight;
}

void CoverSurface::AckConfigure(std::uint32_t serial)
{
    // The ack goes to whichever role the surface has; the xdg surface is the remaining case.
    if (layerSurface_)
        zwlr_layer_surface_v1_ack_configure(layerSurface_, serial);
    else if (lockSurface_)
        ext_session_lock_surface_v1_ack_configure(lockSurface_, serial);
    else
        xdg_surface_ack_configure(xdgSurface_, serial);

    // A size of 0 leaves it to us: the output's mode is the whole output.
    const int width = pendingWidth_ > 0 ? pendingWidth_ * scale_ : outputWidth_;
    // Logical sizes become buffer pixels by the scale: a 1280x720 configure at scale 2 gives
    // 2560x1440.
    const int height = pendingHeight_ > 0 ? pendingHeight_ * scale_ : outputHeight_;
    // The first ack always counts as a resize, so onReady announces the surface once it is usable.
    const bool resized = width != width_ || height != height_ || !configured_;
    configured_ = true;
    if (resized) {
        width_ = width;
        height_ = height;
        // Old-size buffers are dropped. FreeBuffer makes new ones at width_ x height_ on demand,
        // and the next frame is damaged whole.
        for (auto& buffer : buffers_)
            buffer.reset();
        damageWhole_ = true;
        if (onReady)
            onReady(*this);
    } else if (shownOnce_ && !frameCallback_) {
        // Same size: the buffer shown stays right; the ack still wants a commit.
        wl_surface_commit(surface_);
    }
}

void CoverSurface::FrameDone()
{
    // The callback is single-use; clearing it lets CanPresent accept the next frame.
    wl_callback_destroy(frameCallback_);
    frameCallback_ = nullptr;
    if (onReady)
        onReady(*this);
}

bool CoverSurface::CanPresent() const
{
    // A set frameCallback_ means the compositor has not yet asked for another frame.
    if (!configured_ || closed_ || frameCallback_ || width_ <= 0 || height_ <= 0)
        return false;
    for (const auto& buffer : buffers_) {
        // An empty slot counts as free, since FreeBuffer fills it.
        if (!buffer || !buffer->IsBusy())
            return true;
    }
    return false;
}

ShmBuffer* CoverSurface::FreeBuffer()
{
    // Slots are tried in order. A slot found empty gets a new buffer of the current size, and a
    // failure message goes to error_.
    for (auto& buffer : buffers_) {
        if (!buffer) {
            buffer = ShmBuffer::Create(shm_, width_, height_, error_);
            return buffer.get();
        }
        if (!buffer->IsBusy())
            return buffer.get();
    }
    return nullptr;
}

bool CoverSurface::Present(const FrameView& frame, const std::vector<PixelRect>& damage)
{
    if (!CanPresent())
        return false;
    ShmBuffer* target = FreeBuffer();
    if (!target)
        return false;
    std::vector<PixelRect> clipped;
    // After a configure the buffers hold nothing, so the whole surface is copied and damaged.
    if (damageWhole_) {
        clipped.push_back({0, 0, width_, height_});
    } else {
        for (const PixelRect& rect : damage) {
            // Damage is clipped to the buffer, and a rect wholly outside it is dropped.
            const PixelRect r = rect.Intersected(width_, height_);
            if (!r.IsEmpty())
                clipped.push_back(r);
        }
    }
    target->CopyFrom(frame, clipped);
    // The other buffer missed these rects; marking them stale lets it catch up when it is next
    // used.
    for (auto& other : buffers_) {
        if (other && other.get() != target) {
            for (const PixelRect& r : clipped)
                other->MarkStale(r);
        }
    }
    wl_surface_attach(surface_, target->Handle(), 0, 0);
    // Damage is given in buffer pixels, so no scale conversion is needed.
    for (const PixelRect& r : clipped)
        wl_surface_damage_buffer(surface_, r.x, r.y, r.width, r.height);
    // The callback is asked for before the commit so that it belongs to this frame; onReady then
    // comes through FrameDone.
    frameCallback_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frameCallback_, &kFrameListener, this);
    wl_surface_commit(surface_);
    // Marked busy so that FreeBuffer and CanPresent pass it over while the compositor may be
    // reading it.
    target->MarkBusy();
    damageWhole_ = false;
    // From now on, AckConfigure answers a same-size configure with a commit of its own.
    shownOnce_ = true;
    return true;
}

} // namespace vantro::wayland
