#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Region.h"

namespace vantro {

constexpr int kFirstBlindStyle = 136;
constexpr int kLastBlindStyle = 141;
constexpr bool IsBlindStyle(int style)
{
    return style >= kFirstBlindStyle && style <= kLastBlindStyle;
}

// Copies of one rectangle that spans the whole picture across, each moved by
// `period` along the other axis from the one before. With a positive period
// they are laid forwards while their near edge lies before the picture's far
// edge; with a negative one backwards while their far edge is not before 0
// (both tested before each slat, the first included). A period of 0 or a
// thickness of 0 gives no slats: the repeat would never end, or every slat
// would be empty.
struct Slats
{
    bool columns = true; // full-height columns moving along x; else full-width rows moving along y
    int first = 0;       // near edge (left or top) of the first slat
    int thickness = 0;
    int period = 0;
};

// Adds the slats, within a w x h picture, to builder.
void AddSlats(RegionBuilder& builder, const Slats& slats, int w, int h);

// The slats of blind style `style` (136..141) at `progress`. Styles 136 and
// 137 repeat every W / band or H / band pixels and draw none when that is 0;
// 138 to 141 repeat every dx or dy.
Slats BlindSlats(int style, const FrameGeometry& g, int progress);

// The region of blind style `style` (136..141).
Region BlindRegion(int style, const FrameGeometry& g, int progress);

} // namespace vantro
