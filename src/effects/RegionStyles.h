#pragma once

#include "effects/EffectGeometry.h"
#include "raster/Bitmap.h"
#include "raster/Region.h"

#include <optional>

namespace vantro {

constexpr bool IsRegionStyle(int style)
{
    return (style >= 58 && style <= 117) || (style >= 123 && style <= 127);
}

// The region G through which region style `style` shows the new picture at
// `progress`, in picture coordinates; built at every progress, because some
// styles draw random numbers per frame. No region: the new picture is drawn
// whole.
std::optional<Region> RegionStyleClip(int style, const FrameGeometry& geometry, int progress);

// The effect-table routine of a region style: the same frame as the control
// draws, the new picture shown through RegionStyleClip.
void DrawRegionStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                     int progress);

} // namespace vantro
