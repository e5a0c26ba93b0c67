#include "effects/RegionStyles.h"

namespace vantro {

// The region builders are not in place yet: every region style shows the new
// picture whole.
std::optional<Region> RegionStyleClip(int, const FrameGeometry&, int)
{
    return std::nullopt;
}

void DrawRegionStyle(int, Bitmap&, const Bitmap&, const Rect&, int, int) {}

} // namespace vantro
