#pragma once

#include <cstddef>
#include <cstdint>

namespace vantro::wayland {

// A frame as the raster core makes it: 32-bit pixels, 0xffRRGGBB, rows
// `stride` bytes apart. Borrowed: it lives as long as the call it is given to.
struct FrameView
{
    const std::uint32_t* pixels = nullptr;
    std::size_t stride = 0;
    int width = 0;
    int height = 0;
};

// A rectangle of buffer pixels.
struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    PixelRect Intersected(int clipWidth, int clipHeight) const;
    PixelRect United(const PixelRect& other) const;
};

// Copies rect of from into to, a frame of the same pixels (toStride bytes
// between rows), wherever both frames reach.
void CopyFramePart(const FrameView& from, std::uint32_t* to, std::size_t toStride, int toWidth, int toHeight,
                   const PixelRect& rect);

} // namespace vantro::wayland
