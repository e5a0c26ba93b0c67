#include "package/PendingFile.h"

#include "package/TextFile.h"
#include "package/WorkFolder.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantro {

namespace {

[[noreturn]] void ThrowErrno(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A name no one else is likely to be writing: the process and a random
// part. The file is made only if the name is new, and another name is tried
// when it is not.
std::string TemporaryName()
{
    std::random_device random;
    const std::uint64_t part = (std::uint64_t(random()) << 32) ^ random();
    return ".~pending-" + std::to_string(::getpid()) + '-' + std::to_string(part);
}

} // namespace

PendingFile::PendingFile(const std::string& folder, mode_t mode)
{
    folderFd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        ThrowErrno("cannot open the folder " + folder);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempName_ = TemporaryName();
        fd_ = ::openat(folderFd_, tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       mode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int error = errno;
        ::close(folderFd_);
        throw std::system_error(error, std::generic_category(), "cannot create a file in " + folder);
    }
}

PendingFile::~PendingFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(folderFd_, tempName_.c_str(), 0);
    }
    ::close(folderFd_);
}

void PendingFile::Write(std::string_view bytes)
{
    assert(fd_ >= 0 && "write to a pending file after its commit");
    if (const std::error_code error = WriteAllBytes(fd_, bytes))
        throw std::system_error(error, "cannot write a file");
}

void PendingFile::SetMode(mode_t mode)
{
    assert(fd_ >= 0 && "the mode of a pending file is set before its commit");
    if (::fchmod(fd_, mode) != 0)
        ThrowErrno("cannot set the mode of a file");
}

void PendingFile::Commit(const std::string& name, bool sync)
{
    assert(fd_ >= 0 && "a pending file is committed once");
    const int fd = fd_;
    fd_ = -1;
    int error = 0;
    if (sync && ::fsync(fd) != 0) {
        error = errno;
        ::close(fd);
    } else if (::close(fd) != 0)
        error = errno;
    else if (!IsPlainFileName(name))
        error = EINVAL; // a folder part would move the file out of its folder
    else if (::renameat(folderFd_, tempName_.c_str(), folderFd_, name.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folderFd_, tempName_.c_str(), 0);
        throw std::system_error(error, std::generic_category(), "cannot store the file " + name);
    }
    // The new file is complete either way; this makes the rename durable.
    if (sync)
        ::fsync(folderFd_);
}

} // namespace vantro
