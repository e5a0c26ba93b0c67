#include "package/WorkFolder.h"

#include "package/RunContext.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantro {

namespace {

constexpr const char* kWorkFolderName = "Qorvex";

// Opens (making it first when missing) the folder name inside parentFd as a
// folder of this user, never through a symlink; -1 when that cannot be had.
int OpenOwnFolderAt(int parentFd, const char* name)
{
    if (::mkdirat(parentFd, name, 0700) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Deletes the regular files directly in the open folder; takes the descriptor.
void CleanFolderFd(int fd)
{
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(folder)) {
        struct stat status
        {
        };
        if (::fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(folder);
}

// The work folder without its final '/', which would make the kernel follow a
// symlink in the last place.
std::string WorkFolderPath(const std::string& workFolder)
{
    std::string path = workFolder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.size() <= NAME_MAX &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

void PrepareWorkFolder(RunContext& context, const Platform& platform)
{
    context.systemFolder = platform.SystemFolder();
    context.workFolder.clear();
    const std::string temp = platform.TempFolder();
    if (temp.empty())
        return;
    const int tempFd = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tempFd < 0)
        return;
    const int workFd = OpenOwnFolderAt(tempFd, kWorkFolderName);
    ::close(tempFd);
    if (workFd < 0)
        return;
    context.workFolder = temp + kWorkFolderName + '/';
    // Without "tmp" the work folder still serves.
    const int subFd = OpenOwnFolderAt(workFd, kWorkSubfolderName);
    if (subFd >= 0)
        ::close(subFd);
    ::close(workFd);
}

void CleanWorkFolder(const std::string& workFolder)
{
    if (workFolder.empty())
        return;
    const int workFd =
        ::open(WorkFolderPath(workFolder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (workFd < 0)
        return;
    const int subFd = ::openat(workFd, kWorkSubfolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    CleanFolderFd(workFd);
    if (subFd >= 0)
        CleanFolderFd(subFd);
}

} // namespace vantro
