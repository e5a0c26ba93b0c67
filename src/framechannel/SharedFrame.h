#pragma once

#include "framechannel/UniqueFd.h"
#include "wayland/FrameView.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vantro::framechannel {

// The show's side of a shared frame: the same pixels as FrameView, to draw in.
struct WritableFrameView
{
    std::uint32_t* pixels = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
};

// One output's frame in memory both processes map: width*height 32-bit
// pixels, 0xffRRGGBB, rows width*4 bytes apart. The keeper makes it and only
// reads it; the show maps what it was given and draws into it.
class SharedFrame
{
public:
    // Larger than any monitor, small enough that a frame stays below 1 GiB.
    static constexpr int kMaxSide = 16384;
    static bool IsValidSize(int width, int height);

    // The keeper's: fresh memory sealed against shrinking (where the kernel
    // seals), so that no show can make our reads of it fault. Null and a
    // one-line reason when it cannot be had.
    static std::unique_ptr<SharedFrame> Create(int width, int height, std::string& error);
    // The show's: maps the frame in `fd` for writing and closes it. Refuses a
    // size out of range or a file too small for it.
    static std::unique_ptr<SharedFrame> Map(UniqueFd fd, int width, int height, std::string& error);
    ~SharedFrame();
    SharedFrame(const SharedFrame&) = delete;
    SharedFrame& operator=(const SharedFrame&) = delete;

    // The memory's descriptor on the keeper's side, to hand to a show; -1 on
    // the show's.
    int Fd() const { return fd_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    wayland::FrameView View() const;
    // Only for a frame made by Map: the keeper's mapping is read-only.
    WritableFrameView Writable() const;

private:
    SharedFrame(UniqueFd fd, std::uint32_t* pixels, int width, int height);
    std::size_t Bytes() const;

    UniqueFd fd_;
    std::uint32_t* pixels_;
    int width_;
    int height_;
};

} // namespace vantro::framechannel
