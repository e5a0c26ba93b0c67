#pragma once

#include "raster/Bitmap.h"

#include <array>
#include <cassert>
#include <string_view>

namespace vantro {

// Draws one frame of a style into screen, which holds the old frame on entry.
// picture is the new picture (same size), rect its rectangle (0, 0, W, H),
// step the transition's step (1..100) and progress its position (the control
// calls with 1..99 only). A routine keeps no state between calls.
using EffectRoutine = void (*)(Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                               int progress);

struct Effect
{
    std::string_view Name;
    // A caller draws nothing over the old frame for a null routine (only
    // tables made for a purpose, such as a test's, have one).
    EffectRoutine Routine = nullptr;
};

constexpr int kFirstStyle = 1;
constexpr int kLastStyle = 150;
// Styles from here on are drawn through the table by the transition control.
constexpr int kFirstTableStyle = 128;

// The styles by number, 1 to 150; there is no entry 0 (no effect).
struct EffectTable
{
    std::array<Effect, kLastStyle> entries;

    const Effect& operator[](int style) const
    {
        assert(style >= kFirstStyle && style <= kLastStyle && "effect table indexed outside 1..150");
        return entries[std::size_t(style - kFirstStyle)];
    }
};

// The table of the process: fixed at build time.
extern const EffectTable Effects;

} // namespace vantro
