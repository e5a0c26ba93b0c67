/*
 * Chooses the folder the engine loads its modules from. A "../lib/vantroscreen" folder relative to
 * the executable's folder wins only when it exists as a directory and IsTrustedFolder accepts it;
 * otherwise the built-in folder is used. Either result ends with '/'.
 */
#include "platform/posix/ModuleFolder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantro {

namespace {

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

bool OwnedSafely(const struct stat& status)
{
    // The owner must be root or the effective user.
    return status.st_uid == 0 || status.st_uid == ::geteuid();
}

} // namespace

bool IsTrustedFolder(const std::string& path)
{
    // realpath resolves symlinks and "..", so the checks below look at the folders actually
    // reached; a path that does not exist gives false.
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return false;
    const std::string full = resolved.get();
    // "/", then each deeper folder down to the last.
    std::vector<std::string> chain{"/"};
    // For "/usr/lib": end=4 pushes "/usr", start=5; find gives npos, end=8 pushes "/usr/lib",
    // start=9 ends the loop.
    for (std::size_t start = 1; start < full.size();) {
        const std::size_t end = std::min(full.find('/', start), full.size());
        chain.push_back(full.substr(0, end));
        start = end + 1;
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        struct stat status = {};
        // lstat on already-resolved parts, so each entry must itself be a directory.
        if (::lstat(chain[i].c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !OwnedSafely(status))
            return false;
        // In a sticky folder others may add entries but not replace ours;
        // the next folder's owner is checked in its turn.
        const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        const bool last = i + 1 == chain.size();
        if (othersWrite && (last || (status.st_mode & S_ISVTX) == 0))
            return false;
    }
    return true;
}

std::string ModuleFolderFor(const std::string& executablePath, const std::string& builtIn)
{
    const std::size_t slash = executablePath.find_last_of('/');
    if (slash != std::string::npos) {
        const std::string beside =
            executablePath.substr(0, slash + 1) + "../" + std::string(kModuleSubfolder);
        struct stat status = {};
        if (::stat(beside.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && IsTrustedFolder(beside)) {
            // The resolved path is returned, so "<prefix>/bin/../lib/vantroscreen" becomes
            // "<prefix>/lib/vantroscreen/".
            const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(beside.c_str(), nullptr),
                                                                       &std::free);
            if (resolved)
                return WithSlash(resolved.get());
        }
    }
    return WithSlash(builtIn);
}

} // namespace vantro
