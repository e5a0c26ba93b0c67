#pragma once

#include "wayland/FrameView.h"
#include "wayland/ShmBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ext_session_lock_surface_v1;
struct ext_session_lock_v1;
struct wl_callback;
struct wl_compositor;
struct wl_shm;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace vantro::wayland {

struct Output;

// One surface covering one output: on the overlay layer where the compositor
// has the layer shell (every edge anchored, no exclusive zone, the keyboard
// to itself), else an xdg toplevel made full screen on that output, or, while
// the session is locked, the lock surface of that output (which the
// compositor shows instead of everything else, keyboard included). Frames go
// into two wl_shm buffers in turn, never faster than the compositor's frame
// callbacks ask for them.
class CoverSurface
{
public:
    static std::unique_ptr<CoverSurface> OnLayerShell(wl_compositor* compositor, wl_shm* shm,
                                                      zwlr_layer_shell_v1* layerShell, const Output& output);
    static std::unique_ptr<CoverSurface> OnXdgShell(wl_compositor* compositor, wl_shm* shm,
                                                    xdg_wm_base* wmBase, const Output& output);
    static std::unique_ptr<CoverSurface> OnSessionLock(wl_compositor* compositor, wl_shm* shm,
                                                       ext_session_lock_v1* lock, const Output& output);
    ~CoverSurface();
    CoverSurface(const CoverSurface&) = delete;
    CoverSurface& operator=(const CoverSurface&) = delete;

    std::uint32_t OutputGlobal() const { return outputGlobal_; }
    wl_surface* Surface() const { return surface_; }
    // The size of frame it takes, in buffer pixels; 0x0 until configured.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The compositor took the surface away (its output went, or it refused).
    bool IsClosed() const { return closed_; }
    const std::string& Error() const { return error_; }

    // Configured, no frame owed to the compositor and a buffer free.
    bool CanPresent() const;
    // Shows the frame: copies the damaged parts (and what the buffer missed
    // since it was last shown) into a free buffer and commits it with that
    // damage. The first frame after a (re)configure is damaged whole. False
    // when it cannot take a frame now (see CanPresent) or a buffer could not
    // be made (Error()).
    bool Present(const FrameView& frame, const std::vector<PixelRect>& damage);

    // Called when the surface can take a frame: after its first configure, a
    // new size, and each frame callback.
    std::function<void(CoverSurface&)> onReady;

    // Listener entry points; not for callers.
    void Configure(int logicalWidth, int logicalHeight);
    void AckConfigure(std::uint32_t serial);
    void FrameDone();
    void Close() { closed_ = true; }

private:
    CoverSurface(wl_compositor* compositor, wl_shm* shm, const Output& output);
    ShmBuffer* FreeBuffer();

    wl_shm* shm_;
    std::uint32_t outputGlobal_;
    int outputWidth_;
    int outputHeight_;
    int scale_;
    wl_surface* surface_;
    zwlr_layer_surface_v1* layerSurface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    ext_session_lock_surface_v1* lockSurface_ = nullptr;
    wl_callback* frameCallback_ = nullptr;
    std::array<std::unique_ptr<ShmBuffer>, 2> buffers_;
    int width_ = 0;
    int height_ = 0;
    // Sizes of the latest configure, applied when it is acked.
    int pendingWidth_ = 0;
    int pendingHeight_ = 0;
    bool configured_ = false;
    bool shownOnce_ = false;
    bool damageWhole_ = true;
    bool closed_ = false;
    std::string error_;
};

} // namespace vantro::wayland
