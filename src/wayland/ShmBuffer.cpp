/*
 * Creates wl_shm buffers, each backed by its own memfd, and keeps each one up to date with the
 * rendered frame by copying only what changed. Create sizes and maps the memory, wraps it in a
 * buffer, and registers a listener whose release event clears the busy flag. MarkStale collects
 * regions that changed while the buffer was held elsewhere. CopyFrom copies those regions plus the
 * new damage, then forgets them.
 */
#include "wayland/ShmBuffer.h"

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace vantro::wayland {
namespace {

// Past this many separate stale parts, one rectangle around them all copies
// little more and keeps the bookkeeping flat.
constexpr std::size_t kMaxStaleRects = 16;

// The compositor sends release once it no longer reads the buffer, which makes it writable again.
const wl_buffer_listener kBufferListener = {
    .release = [](void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->MarkReleased(); },
};

} // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "cannot make a buffer of " + std::to_string(width) + "x" + std::to_string(height) + " pixels";
        return nullptr;
    }
    // 4 bytes per XRGB8888 pixel. For example, 1920x1080 gives a stride of 7680 and 8294400 bytes.
    const int stride = width * 4;
    const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("vantro-frame", MFD_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot make shared memory for a frame: ") + std::strerror(errno);
        return nullptr;
    }
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        error = std::string("cannot size shared memory for a frame: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        error = std::string("cannot map shared memory for a frame: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive on both sides.
    wl_shm_pool_destroy(pool);
    // The descriptor is closed here because the mapping and the buffer outlive it.
    close(fd);
    std::unique_ptr<ShmBuffer> result(
        new ShmBuffer(buffer, static_cast<std::uint32_t*>(memory), bytes, width, height));
    wl_buffer_add_listener(buffer, &kBufferListener, result.get());
    return result;
}

// stale_ starts as one rectangle over the whole buffer, so the first CopyFrom fills every pixel.
ShmBuffer::ShmBuffer(wl_buffer* buffer, std::uint32_t* pixels, std::size_t bytes, int width, int height)
    : buffer_(buffer), pixels_(pixels), bytes_(bytes), width_(width),
      height_(height), stale_{{0, 0, width, height}}
{
}

ShmBuffer::~ShmBuffer()
{
    // A wl_shm buffer may go while the compositor still shows it: the
    // compositor has its own mapping of the memory.
    wl_buffer_destroy(buffer_);
    munmap(pixels_, bytes_);
}

void ShmBuffer::MarkStale(const PixelRect& rect)
{
    const PixelRect clipped = rect.Intersected(width_, height_);
    if (clipped.IsEmpty())
        return;
    // Up to 16 rectangles are kept separately. The 17th collapses them all, itself included, into
    // one bounding box.
    if (stale_.size() < kMaxStaleRects) {
        stale_.push_back(clipped);
        return;
    }
    PixelRect all = clipped;
    for (const PixelRect& r : stale_)
        all = all.United(r);
    stale_.assign(1, all);
}

void ShmBuffer::CopyFrom(const FrameView& frame, const std::vector<PixelRect>& damage)
{
    // Stale parts are copied first, then the damage. Overlaps are copied twice from the same
    // frame, which gives the same pixels.
    for (const PixelRect& r : stale_)
        CopyRect(frame, r);
    for (const PixelRect& r : damage)
        CopyRect(frame, r);
    stale_.clear();
}

void ShmBuffer::CopyRect(const FrameView& frame, const PixelRect& rect)
{
    // A stride of width*4 matches the layout Create gave the buffer.
    CopyFramePart(frame, pixels_, static_cast<std::size_t>(width_) * 4, width_, height_, rect);
}

} // namespace vantro::wayland
