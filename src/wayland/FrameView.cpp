#include "wayland/FrameView.h"

#include <algorithm>

namespace vantro::wayland {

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

} // namespace vantro::wayland
