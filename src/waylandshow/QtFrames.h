#pragma once

#include "wayland/FrameView.h"

#include <QImage>
#include <QRect>

namespace vantro {

// A 32-bit picture of Qt's as the Wayland client's frame (borrowed).
inline wayland::FrameView FrameOf(const QImage& picture)
{
    return {reinterpret_cast<const std::uint32_t*>(picture.constBits()),
            static_cast<std::size_t>(picture.bytesPerLine()), picture.width(), picture.height()};
}

inline wayland::PixelRect PixelRectOf(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

inline QRect QRectOf(const wayland::PixelRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace vantro
