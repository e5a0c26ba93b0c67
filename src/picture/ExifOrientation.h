#pragma once

#include <cstddef>
#include <cstdint>

// The orientation tag that cameras write into a photo's Exif block, read by
// libexif.
namespace vantro {

// The orientation an Exif block records, 1 to 8; 1 when it records none, an
// unknown value, or cannot be read. The block begins with "Exif\0\0", as a
// JPEG file's APP1 segment holds it.
int ExifBlockOrientation(const std::uint8_t* block, std::size_t size);

// The same for a block without that header, as a PNG file's "eXIf" chunk
// holds it.
int ExifChunkOrientation(const std::uint8_t* chunk, std::size_t size);

} // namespace vantro
