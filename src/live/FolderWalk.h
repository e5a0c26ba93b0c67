#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro {

// Whether a file of that name is a picture the show can read.
using IsPictureName = std::function<bool(std::string_view fileName)>;

// Told the pictures found, in path order, a batch at a time; returning false
// stops the walk.
using FoundPictures = std::function<bool(std::vector<std::string>&& paths)>;

// Walks folder (its path ends with '/') and all its subfolders for picture
// files, in path order: the order of the full paths' bytes, so that
// "a/b.jpg" comes before "a/b/c.jpg" and that before "a/b2.jpg". Hidden files
// and folders (a name that begins with '.') are passed over, as are folders
// that cannot be read; a folder reached again through a symbolic link is not
// walked twice, so link loops end. Names are bytes: any encoding passes.
// Ends early, returning false, once stop is set or found returns false.
bool WalkPictureFolder(const std::string& folder, const IsPictureName& isPicture, const FoundPictures& found,
                       const std::atomic<bool>& stop);

} // namespace vantro
