#pragma once

#include <cstdint>
#include <string>

namespace vantro {

class PendingFile;

// The saver's own file, open for reading. Others may read or replace the file
// meanwhile; what this object reads is the file as it was opened.
class SaverFile
{
public:
    SaverFile() = default;
    SaverFile(const SaverFile&) = delete;
    SaverFile& operator=(const SaverFile&) = delete;
    ~SaverFile();

    // False when the file cannot be opened (or is no regular file).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // The file's length in bytes; 0 when it is not open.
    std::uint64_t Size() const;
    // Its last count bytes, or the whole file when it is shorter. Throws
    // std::system_error.
    std::string ReadTail(std::uint64_t count) const;
    // Appends the bytes from start up to (not including) end to out. The
    // range must lie within the file. Throws std::system_error.
    void CopyRange(std::uint64_t start, std::uint64_t end, PendingFile& out) const;

private:
    int fd_ = -1;
};

} // namespace vantro
