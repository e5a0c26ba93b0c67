#pragma once

#include <string>

namespace vantro {

// The extension as the building tool's platform sees it: from the last "." of
// the file name, upper-cased (ASCII); empty when the name has no ".".
std::string UpperExtension(const std::string& path);

// True when path names a regular file (after symlinks).
bool RegularFileExists(const std::string& path);

} // namespace vantro
