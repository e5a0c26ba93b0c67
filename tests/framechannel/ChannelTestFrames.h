#pragma once

#include "framechannel/ChannelDescription.h"
#include "framechannel/SharedFrame.h"
#include "wayland/FrameView.h"

#include <array>
#include <cstdint>
#include <fcntl.h>
#include <vector>

namespace vantro::framechannel::test {

// The show's end as a child would inherit it: copies of every descriptor, so
// that a show in this process closes its own and not the keeper's.
inline ChannelDescription InheritedCopy(ChannelDescription description)
{
    description.socketFd = fcntl(description.socketFd, F_DUPFD_CLOEXEC, 0);
    for (FrameDescription& frame : description.frames)
        frame.fd = fcntl(frame.fd, F_DUPFD_CLOEXEC, 0);
    return description;
}

// A pixel no two places or seeds share in the small frames of these tests.
inline std::uint32_t PatternPixel(int x, int y, int seed)
{
    return 0xff000000u | static_cast<std::uint32_t>(seed) << 16 | static_cast<std::uint32_t>(y) << 8 |
           static_cast<std::uint32_t>(x);
}

inline void DrawPattern(const WritableFrameView& frame, const wayland::PixelRect& rect, int seed)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(frame.pixels) +
                                                     y * frame.stride);
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            row[x] = PatternPixel(x, y, seed);
    }
}

// Whether every pixel of the frame inside `rect` is the seed's pattern and
// every pixel outside is `outside`.
inline bool ShowsPattern(const wayland::FrameView& frame, const wayland::PixelRect& rect, int seed,
                         std::uint32_t outside)
{
    for (int y = 0; y < frame.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const unsigned char*>(frame.pixels) + y * frame.stride);
        for (int x = 0; x < frame.width; ++x) {
            const bool inside =
                x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            if (row[x] != (inside ? PatternPixel(x, y, seed) : outside))
                return false;
        }
    }
    return true;
}

// Rectangles as comparable values: {x, y, width, height}.
inline std::vector<std::array<int, 4>> RectValues(const std::vector<wayland::PixelRect>& rects)
{
    std::vector<std::array<int, 4>> result;
    for (const wayland::PixelRect& r : rects)
        result.push_back({r.x, r.y, r.width, r.height});
    return result;
}

} // namespace vantro::framechannel::test
