#pragma once

#include <string>
#include <string_view>

namespace vantro {

// The parts of a local path ('/' separates folders). The views point into
// path.

// The file name: what follows the last '/' (all of path when it has none).
std::string_view BaseName(std::string_view path);
// The folder, its final '/' included; empty when path has no '/'.
std::string_view FolderPart(std::string_view path);
// The file name's extension, from its last "." on; empty when it has no ".".
std::string_view Extension(std::string_view path);

// The extension as the building tool's platform sees it: from the last "." of
// the file name, upper-cased (ASCII); empty when the name has no ".".
std::string UpperExtension(const std::string& path);

// True when path names a regular file (after symlinks).
bool RegularFileExists(const std::string& path);

} // namespace vantro
