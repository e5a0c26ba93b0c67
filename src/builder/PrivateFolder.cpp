/*
 * Makes and removes private temporary folders. The constructor fills a mkdtemp pattern under the
 * parent or the system's temporary folder; the destructor deletes the whole tree.
 */
#include "builder/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace vantro {

PrivateFolder::PrivateFolder(const std::string& parent)
{
    std::string base = parent;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset.
        base = tmp && *tmp ? tmp : "/tmp";
    }
    std::string pattern = base + "/vantro-builder-XXXXXX";
    // mkdtemp rewrites the six X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "cannot make a folder in " + base);
    path_ = name.data();
}

PrivateFolder::~PrivateFolder()
{
    // Errors are ignored, since a destructor must not throw.
    std::error_code ignored;
    // remove_all deletes symlinks, never what they point to.
    std::filesystem::remove_all(path_, ignored);
}

void PrivateFolder::MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make the folder " + path);
}

} // namespace vantro
