#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace vantro {

// A file being written directly in a folder, under a fresh name of its own
// (created exclusively, never through a symlink), that takes its real name
// only when Commit renames it there. So a reader never sees half a file, a
// symlink planted at the name is replaced rather than followed, and a file
// that is abandoned (not committed) leaves nothing behind.
class PendingFile
{
public:
    // Throws std::system_error when the folder cannot be opened or the file
    // cannot be made. mode is filtered by the umask as usual.
    explicit PendingFile(const std::string& folder, mode_t mode = 0600);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // Removes the file unless it was committed.
    ~PendingFile();

    // Appends bytes; throws std::system_error.
    void Write(std::string_view bytes);
    // Gives the file these permission bits (not filtered by the umask);
    // throws std::system_error.
    void SetMode(mode_t mode);
    // The open descriptor, for reading back what was written.
    int Descriptor() const { return fd_; }
    // Closes the file and renames it to name in the same folder, replacing
    // what was there. With sync, the file's bytes reach the disk before the
    // rename and the rename itself after it, so that a crash leaves the old
    // file or the new one, whole. Throws std::system_error (a name that is
    // not a plain file name included); the file is then removed.
    void Commit(const std::string& name, bool sync = false);

private:
    int folderFd_ = -1;
    int fd_ = -1;
    std::string tempName_;
};

} // namespace vantro
