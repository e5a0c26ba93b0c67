#include "effects/PushStyles.h"

#include "raster/RasterOps.h"

#include <cassert>

namespace vantro {

PushCopies PushStyleCopies(int style, const FrameGeometry& g)
{
    // The horizontal pushes keep the full height in every rectangle, the
    // vertical ones the full width. The new picture enters unscaled, leading
    // edge first: pushed right, its right part shows first, at the left edge.
    const int w = g.w, h = g.h, dx = g.dx, dy = g.dy;
    const Rect whole{0, 0, w, h};
    switch (style) {
    case 128: // push right
        return {{dx, 0, w, h}, {0, 0, w - dx, h}, {0, 0, dx, h}, {w - dx, 0, w, h}};
    case 129: // push left
        return {{0, 0, w - dx, h}, {dx, 0, w, h}, {w - dx, 0, w, h}, {0, 0, dx, h}};
    case 130: // push and squeeze right
        return {{dx, 0, w, h}, whole, {0, 0, dx, h}, {w - dx, 0, w, h}};
    case 131: // push and squeeze left
        return {{0, 0, w - dx, h}, whole, {w - dx, 0, w, h}, {0, 0, dx, h}};
    case 132: // push down
        return {{0, dy, w, h}, {0, 0, w, h - dy}, {0, 0, w, dy}, {0, h - dy, w, h}};
    case 133: // push up
        return {{0, 0, w, h - dy}, {0, dy, w, h}, {0, h - dy, w, h}, {0, 0, w, dy}};
    case 134: // push and squeeze down
        return {{0, dy, w, h}, whole, {0, 0, w, dy}, {0, h - dy, w, h}};
    case 135: // push and squeeze up
        return {{0, 0, w, h - dy}, whole, {0, h - dy, w, h}, {0, 0, w, dy}};
    default:
        assert(false && "PushStyleCopies: not a push style (128..135)");
        return {};
    }
}

void DrawPushCopies(Bitmap& screen, const Bitmap& picture, const PushCopies& copies)
{
    StretchCopy(screen, copies.screenTo, screen, copies.screenFrom);
    StretchCopy(screen, copies.pictureTo, picture, copies.pictureFrom);
}

} // namespace vantro
