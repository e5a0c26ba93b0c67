/*
 * Splits a local path into folder, file name and extension as views into the caller's string, and
 * checks whether a path names a regular file.
 */
#include "package/FileNameChecks.h"

#include <sys/stat.h>

namespace vantro {

std::string_view BaseName(std::string_view path)
{
    // With no '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path comes back;
    // "a/b.txt" gives "b.txt".
    return path.substr(path.find_last_of('/') + 1);
}

std::string_view FolderPart(std::string_view path)
{
    return path.substr(0, path.find_last_of('/') + 1);
}

std::string_view Extension(std::string_view path)
{
    const std::string_view name = BaseName(path);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string UpperExtension(const std::string& path)
{
    std::string extension(Extension(path));
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return extension;
}

bool RegularFileExists(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace vantro
