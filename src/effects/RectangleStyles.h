#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Bitmap.h"

#include <array>
#include <span>

namespace vantro {

// One copy of a rectangle style: s of the new picture stretched into r of
// the frame; a mirrored copy goes through FlipCopy.
struct StyleCopy
{
    Rect r;
    Rect s;
    bool mirrorH = false;
    bool mirrorV = false;
    friend bool operator==(const StyleCopy&, const StyleCopy&) = default;
};

// The copies of one frame of a rectangle style in drawing order. The last one
// is the final copy; the ones before it are intermediate copies, which are
// drawn at every progress, 0 and 100 included.
constexpr int kMaxStyleCopies = 4;

struct StyleCopies
{
    std::array<StyleCopy, kMaxStyleCopies> copies{};
    int count = 0;

    const StyleCopy& Final() const { return copies[std::size_t(count - 1)]; }
    std::span<const StyleCopy> Intermediate() const { return {copies.data(), std::size_t(count - 1)}; }
};

constexpr int kFirstRectangleStyle = 1;
constexpr int kLastRectangleStyle = 57;
constexpr bool IsRectangleStyle(int style)
{
    return style >= kFirstRectangleStyle && style <= kLastRectangleStyle;
}

// The copies of rectangle style `style` (1..57) for the geometry g. Styles
// 18 to 34 are 1 to 17 with the axes exchanged.
StyleCopies RectangleStyleCopies(int style, const FrameGeometry& g);

// Draws one copy of the new picture into the frame.
void DrawStyleCopy(Bitmap& screen, const Bitmap& picture, const StyleCopy& copy);

// The effect-table routine of rectangle style `style`: every copy of the frame.
void DrawRectangleStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                        int progress);

} // namespace vantro
