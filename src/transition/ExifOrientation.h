#pragma once

#include <QIODevice>

#include <cstddef>
#include <cstdint>

// The orientation tag that cameras write into a photo's Exif block. The block
// is read by libexif; these functions only find it in the file.
namespace vantro {

// The orientation an Exif block records, 1 to 8; 1 when it records none, an
// unknown value, or cannot be read. The block begins with "Exif\0\0", as a
// JPEG file's APP1 segment holds it.
int ExifBlockOrientation(const std::uint8_t* block, std::size_t size);

// The orientation in a PNG file's Exif chunk ("eXIf", before the picture
// data); 1 without one. Reads from the device's current position, which is
// the start of the file, and leaves it anywhere.
int PngOrientation(QIODevice& file);

} // namespace vantro
