#include "presentation/RestoredPicture.h"

#include "package/FileNameChecks.h"
#include "package/TextFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace vantro {

namespace {

std::optional<std::string> ReadRestored(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    for (char& byte : bytes)
        byte = static_cast<char>(~static_cast<unsigned char>(byte));
    return bytes;
}

// Writes all of bytes to the open file and closes it; on failure the file at
// path (made by the caller just now) is removed again.
bool WriteAndClose(int fd, const std::string& path, const std::string& bytes)
{
    const bool written = !WriteAllBytes(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (written && closed)
        return true;
    ::unlink(path.c_str());
    return false;
}

} // namespace

RestoredPicture::RestoredPicture(const std::string& scrambledPath, const std::string& preferredPath,
                                 const std::string& fallbackFolder)
{
    const std::optional<std::string> bytes = ReadRestored(scrambledPath);
    if (!bytes)
        return;
    // Only a file made here and now is written: an existing file or a
    // symlink at that place (planted, or left by a run that crashed) is
    // neither followed nor overwritten.
    const int fd = ::open(preferredPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 && WriteAndClose(fd, preferredPath, *bytes)) {
        path_ = preferredPath;
        return;
    }
    if (fallbackFolder.empty())
        return;
    const std::string extension(Extension(preferredPath));
    std::string pattern = fallbackFolder + "tempimage-XXXXXX" + extension;
    const int fallbackFd = ::mkostemps(pattern.data(), static_cast<int>(extension.size()), O_CLOEXEC);
    if (fallbackFd >= 0 && WriteAndClose(fallbackFd, pattern, *bytes))
        path_ = pattern;
}

RestoredPicture::~RestoredPicture()
{
    if (!path_.empty())
        ::unlink(path_.c_str());
}

} // namespace vantro
