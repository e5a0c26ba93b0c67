#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Bitmap.h"

namespace vantro {

constexpr int kFirstPushStyle = 128;
constexpr int kLastPushStyle = 135;
constexpr bool IsPushStyle(int style)
{
    return style >= kFirstPushStyle && style <= kLastPushStyle;
}

// One frame of a push: first the old frame, already on the screen, is moved
// (or squeezed) from screenFrom into screenTo, then the part of the new
// picture that has entered is copied from pictureFrom into pictureTo.
struct PushCopies
{
    Rect screenTo;
    Rect screenFrom;
    Rect pictureTo;
    Rect pictureFrom;
    friend bool operator==(const PushCopies&, const PushCopies&) = default;
};

// The copies of push style `style` (128..135) for the geometry g.
PushCopies PushStyleCopies(int style, const FrameGeometry& g);

// Draws both copies. The screen copy reads all of its source before it writes,
// so an overlapping move or a squeeze of the whole frame comes out whole.
void DrawPushCopies(Bitmap& screen, const Bitmap& picture, const PushCopies& copies);

} // namespace vantro
