#pragma once

#include "raster/Bitmap.h"

namespace vantro {

// Stretched copy of s of src into r of dst, optionally mirrored. Unlike a
// plain stretched copy, s is first clipped to src, so that the part of s that
// exists fills the whole of r. The mirrored copy samples from the far edge of
// s and lands on the pixels of r itself.
void FlipCopy(Bitmap& dst, const Rect& r, const Bitmap& src, const Rect& s, bool mirrorH, bool mirrorV);

} // namespace vantro
