/*
 * Reads the running saver's own file through one descriptor, held from Open to Close. Open keeps
 * that descriptor only for a regular file. Every read goes through ReadAt, which uses pread at
 * absolute offsets, so no shared file position moves. ReadTail and CopyRange take their sizes from
 * fstat on the open descriptor, so they read the file as it was opened even if its path is
 * replaced. CopyRange streams a range into a PendingFile in chunks.
 */
#include "package/SaverFile.h"

#include "package/PendingFile.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantro {

namespace {

// Reads exactly size bytes at offset; a file that ends early is an error.
void ReadAt(int fd, char* buffer, std::size_t size, std::uint64_t offset)
{
    while (size > 0) {
        const ssize_t count = ::pread(fd, buffer, size, off_t(offset));
        // A read interrupted by a signal is retried at the same offset.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::system_error(errno, std::generic_category(), "cannot read the saver file");
        if (count == 0)
            throw std::system_error(std::make_error_code(std::errc::io_error), "the saver file ends early");
        buffer += count;
        size -= std::size_t(count);
        offset += std::uint64_t(count);
    }
}

} // namespace

SaverFile::~SaverFile()
{
    Close();
}

bool SaverFile::Open(const std::string& path)
{
    // Closing first keeps a second Open from leaking the earlier descriptor.
    Close();
    // Non-blocking: a pipe or device put in the saver's place cannot hang the start.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        return false;
    struct stat status
    {
    };
    // A file that fstat cannot inspect or that is not regular is closed again, so IsOpen stays
    // false.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        Close();
        return false;
    }
    return true;
}

void SaverFile::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::uint64_t SaverFile::Size() const
{
    struct stat status
    {
    };
    if (fd_ < 0 || ::fstat(fd_, &status) != 0)
        return 0;
    return std::uint64_t(status.st_size);
}

std::string SaverFile::ReadTail(std::uint64_t count) const
{
    const std::uint64_t size = Size();
    // For example, a count of 150000 on a 1000-byte file reads all 1000 bytes from offset 0. A
    // closed file has size 0 and yields an empty string.
    const std::uint64_t length = std::min(count, size);
    std::string bytes(std::size_t(length), '\0');
    ReadAt(fd_, bytes.data(), bytes.size(), size - length);
    return bytes;
}

void SaverFile::CopyRange(std::uint64_t start, std::uint64_t end, PendingFile& out) const
{
    assert(start <= end && end <= Size() && "a copied range lies within the saver file");
    char buffer[65536];
    while (start < end) {
        // For example, a range of 100000 bytes is copied as 65536 bytes and then 34464.
        const std::size_t count = std::size_t(std::min<std::uint64_t>(sizeof buffer, end - start));
        ReadAt(fd_, buffer, count, start);
        out.Write(std::string_view(buffer, count));
        start += count;
    }
}

} // namespace vantro
