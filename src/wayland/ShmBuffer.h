#pragma once

#include "wayland/FrameView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_shm;

namespace vantro::wayland {

// One XRGB8888 wl_shm buffer in a memfd of its own. It remembers which parts
// of the picture changed while it was not being drawn into, so that bringing
// it up to date copies only those parts.
class ShmBuffer
{
public:
    // An empty unique_ptr and a one-line reason when the memory or the buffer
    // could not be had.
    static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height, std::string& error);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Handle() const { return buffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Between an attach and the compositor's release, the buffer is not ours
    // to write.
    bool IsBusy() const { return busy_; }
    void MarkBusy() { busy_ = true; }
    void MarkReleased() { busy_ = false; }

    // Notes a part of the picture that changed in another buffer.
    void MarkStale(const PixelRect& rect);
    // Copies the stale parts and `damage` from the frame (clipped to both),
    // after which the buffer holds the frame wherever the frame reaches.
    void CopyFrom(const FrameView& frame, const std::vector<PixelRect>& damage);

private:
    ShmBuffer(wl_buffer* buffer, std::uint32_t* pixels, std::size_t bytes, int width, int height);
    void CopyRect(const FrameView& frame, const PixelRect& rect);

    wl_buffer* buffer_;
    std::uint32_t* pixels_;
    std::size_t bytes_;
    int width_;
    int height_;
    bool busy_ = false;
    // A new buffer is stale everywhere.
    std::vector<PixelRect> stale_;
};

} // namespace vantro::wayland
