#pragma once

#include <string>

namespace vantro {

// The day a photo was taken as its Exif block records it (the original date,
// else the date it was digitised, else the file's date), as "2024-07-14";
// empty when the file has no such block or no date in it.
std::string PhotoDate(const std::string& path);

} // namespace vantro
