#pragma once

#include <QIODevice>

namespace vantro {

// The orientation in a PNG file's Exif chunk ("eXIf", before the picture
// data), 1 to 8; 1 without one. Qt's PNG reader ignores that chunk. Reads
// from the device's current position, which is the start of the file, and
// leaves it anywhere.
int PngOrientation(QIODevice& file);

} // namespace vantro
