#pragma once

#include "raster/Bitmap.h"

#include <string>

// Every picture file the tool reads or writes passes through here, so that
// the decoders behind the commands can be swapped in one place.
namespace vantro::tool {

// The picture in `path` as a bitmap; a ToolFailure when it cannot be read.
Bitmap ReadPictureFile(const std::string& path);

// A UsageError unless `path` (the value of --option) ends in an extension the
// tool writes: .png, .bmp or .ppm, in any letter case.
void CheckPictureExtension(const std::string& option, const std::string& path);

// Writes the bitmap in the format its extension names; a ToolFailure when the
// file cannot be written.
void WritePictureFile(const Bitmap& bitmap, const std::string& path);

} // namespace vantro::tool
