/*
 * Clips and merges pixel rectangles, and copies a rectangle of one 32-bit frame into another
 * buffer row by row.
 */
#include "wayland/FrameView.h"

#include <algorithm>
#include <cstring>

namespace vantro::wayland {

// Clips to the box from (0,0) to (clipWidth,clipHeight). For example, {-5,10,20,5} clipped to
// 10x12 gives left 0, top 10, right min(15,10)=10, bottom min(15,12)=12, so {0,10,10,2}. No
// overlap gives the all-zero default, which IsEmpty reports as empty.
PixelRect PixelRect::Intersected(int clipWidth, int clipHeight) const
{
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, clipWidth);
    const int bottom = std::min(y + height, clipHeight);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// Returns the bounding box, ignoring an empty side. For example, {0,0,2,2} with {5,5,1,1} gives
// {0,0,6,6}.
PixelRect PixelRect::United(const PixelRect& other) const
{
    if (IsEmpty())
        return other;
    if (other.IsEmpty())
        return *this;
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    const int right = std::max(x + width, other.x + other.width);
    const int bottom = std::max(y + height, other.y + other.height);
    return {left, top, right - left, bottom - top};
}

void CopyFramePart(const FrameView& from, std::uint32_t* to, std::size_t toStride, int toWidth, int toHeight,
                   const PixelRect& rect)
{
    // Clipping to the smaller of both frames keeps every row read and write inside both buffers.
    // Offsets are in bytes, 4 per pixel, because both strides are byte counts.
    const PixelRect r = rect.Intersected(std::min(toWidth, from.width), std::min(toHeight, from.height));
    const auto* source = reinterpret_cast<const unsigned char*>(from.pixels);
    auto* target = reinterpret_cast<unsigned char*>(to);
    for (int y = r.y; y < r.y + r.height; ++y)
        std::memcpy(target + static_cast<std::size_t>(y) * toStride + static_cast<std::size_t>(r.x) * 4,
                    source + static_cast<std::size_t>(y) * from.stride + static_cast<std::size_t>(r.x) * 4,
                    static_cast<std::size_t>(r.width) * 4);
}

} // namespace vantro::wayland
