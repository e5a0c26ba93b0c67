#pragma once

#include "raster/Bitmap.h"
#include "raster/Color.h"

#include <QString>

// Picture files read through Qt's image readers, by extension.
namespace vantro {

// The file name's extension with its dot, upper case (".JPG"); empty when
// the name has none.
QString PictureExtension(const QString& fileName);

// Whether a picture read from a file with this extension is drawn over the
// control's colour: all but ".JPG", ".JPEG" and ".BMP" may be transparent.
bool FlattensOnLoad(const QString& extension);

// Reads a picture file with the reader for its extension (".GIF": its first
// frame), never guessing the format from the content. The result is opaque:
// flattened over `color` where FlattensOnLoad, else its alpha is ignored.
// Raises PictureError when there is no reader for the extension, the file
// cannot be read, or the picture is larger than kMaxPicturePixels.
Bitmap ReadImageFile(const QString& fileName, const QString& extension, Color color);

} // namespace vantro
