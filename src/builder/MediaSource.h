#pragma once

#include <cstdint>
#include <string>

namespace vantro {

// Where a media file of a saver document is: a file on disk, or a blob of a
// saver that was opened (read only when its bytes are needed). A picture may
// also be a live folder: its path ends with '/', and the saver shows the
// pictures in it as they are when it runs.
struct MediaSource
{
    // The file itself, or the saver file that holds the blob.
    std::string path;
    // The blob's name as the package knows it ("=" as "="); empty for a file.
    std::string blobName;
    // The blob's bytes in the saver file: from start up to (not including) end.
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    // The blob is the file itself, not a ZIP archive holding it.
    bool raw = false;

    bool IsBlob() const { return !blobName.empty(); }
    bool IsFolder() const { return !IsBlob() && !path.empty() && path.back() == '/'; }
    // The name the file came with: the file's own name or the blob's (a
    // folder's own name).
    std::string FileName() const;

    static MediaSource File(const std::string& path) { return MediaSource{path, {}, 0, 0, false}; }
    // A live folder; path may end with '/' or not.
    static MediaSource Folder(const std::string& path)
    {
        return File(!path.empty() && path.back() == '/' ? path : path + '/');
    }
};

// Copies a blob out of its saver into folder as the file name: a byte copy
// of a raw blob, the archive's member of that name for a zipped one. The
// file appears whole or not at all. Throws std::runtime_error (or
// std::system_error) with a one-line message.
void ExtractMedia(const MediaSource& blob, const std::string& folder, const std::string& name);

} // namespace vantro
