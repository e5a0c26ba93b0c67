#pragma once

#include "raster/Bitmap.h"

#include <QRegion>

class QPainter;

namespace vantro {

// Puts the pixels of area (in the buffer's coordinates, within its bounds) on
// the painter's device at the painter's origin. When the device is a 32-bit
// image seen at one-to-one scale (a window's backing store, or a picture the
// widget is rendered into), each changed pixel is widened straight into it,
// once; anything else (a scaled or unusual target) gets the pixels through
// Qt's own drawing. Ends the painter.
void PresentBuffer(QPainter& painter, const Bitmap& buffer, const QRegion& area);

} // namespace vantro
