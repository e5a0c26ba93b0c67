#pragma once

#include "raster/Bitmap.h"

#include <QImage>

namespace vantro {

// A QImage over the bitmap's own memory (no copy): valid while the bitmap
// lives and keeps its size. Painting on it draws into the bitmap.
QImage WrapBitmap(Bitmap& bitmap);
QImage WrapBitmap(const Bitmap& bitmap);

// A 24-bit copy of any image (alpha dropped, as if drawn over black).
Bitmap BitmapFromImage(const QImage& image);

} // namespace vantro
