#pragma once

#include <string>

namespace vantro {

// A temporary copy, restored, of a picture file that the building tool stored
// with every byte complemented. The decoders go by the file's extension, so
// the copy keeps the picture's extension. It is deleted when this object
// goes: no restored picture is left behind on disk.
class RestoredPicture
{
public:
    // Reads the scrambled file and writes the restored bytes to a new file at
    // preferredPath, or, when that cannot be written (a read-only saver
    // folder, a file already there), to a new file of the same extension in
    // fallbackFolder (a folder path ending with '/'; empty for none). A file
    // is only ever created, never opened through a symlink or overwritten.
    RestoredPicture(const std::string& scrambledPath, const std::string& preferredPath,
                    const std::string& fallbackFolder);
    ~RestoredPicture();
    RestoredPicture(const RestoredPicture&) = delete;
    RestoredPicture& operator=(const RestoredPicture&) = delete;

    // The restored copy; empty when none could be written.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace vantro
