#include "live/FolderWalk.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantro {

namespace {

// Pictures are told in batches of at most this many, so that the first ones
// reach the show before a large folder is read to its end.
constexpr std::size_t kBatch = 256;

struct Child
{
    std::string name;
    bool folder = false;
    // The key that sorts children in the order of their full paths: a
    // folder's name as it appears in its files' paths, followed by '/'.
    std::string SortKey() const { return folder ? name + '/' : name; }
};

struct DirCloser
{
    void operator()(DIR* dir) const { ::closedir(dir); }
};

class Walk
{
public:
    Walk(const IsPictureName& isPicture, const FoundPictures& found, const std::atomic<bool>& stop)
        : isPicture_(isPicture), found_(found), stop_(stop)
    {
    }

    bool Folder(const std::string& path)
    {
        if (Stopped())
            return false;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return true; // unreadable: passed over
        struct stat status
        {
        };
        if (::fstat(fd, &status) != 0 || !visited_.insert({status.st_dev, status.st_ino}).second) {
            ::close(fd);
            return true; // seen before, through a link
        }
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            return true;
        }
        std::vector<Child> children = Children(dir.get());
        dir.reset();
        std::sort(children.begin(), children.end(),
                  [](const Child& a, const Child& b) { return a.SortKey() < b.SortKey(); });
        for (const Child& child : children) {
            if (child.folder) {
                if (!Folder(path + child.name + '/'))
                    return false;
            } else {
                batch_.push_back(path + child.name);
                // The first picture goes at once: the show may be waiting.
                if ((batch_.size() >= kBatch || !told_) && !Flush())
                    return false;
            }
        }
        // A folder's pictures go when it is read, before the next is opened.
        return Flush();
    }

    bool Flush()
    {
        if (Stopped())
            return false;
        if (batch_.empty())
            return true;
        told_ = true;
        return found_(std::exchange(batch_, {}));
    }

private:
    bool Stopped() const { return stop_.load(std::memory_order_relaxed); }

    std::vector<Child> Children(DIR* dir) const
    {
        std::vector<Child> children;
        const int fd = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.empty() || name.front() == '.')
                continue;
            bool folder = entry->d_type == DT_DIR;
            bool file = entry->d_type == DT_REG;
            // Links and file systems that do not say: the target decides.
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat status
                {
                };
                if (::fstatat(fd, entry->d_name, &status, 0) != 0)
                    continue; // a dangling link
                folder = S_ISDIR(status.st_mode);
                file = S_ISREG(status.st_mode);
            }
            if (folder || (file && isPicture_(name)))
                children.push_back({std::string(name), folder});
        }
        return children;
    }

    const IsPictureName& isPicture_;
    const FoundPictures& found_;
    const std::atomic<bool>& stop_;
    std::set<std::pair<dev_t, ino_t>> visited_;
    std::vector<std::string> batch_;
    bool told_ = false;
};

} // namespace

bool WalkPictureFolder(const std::string& folder, const IsPictureName& isPicture, const FoundPictures& found,
                       const std::atomic<bool>& stop)
{
    Walk walk(isPicture, found, stop);
    return walk.Folder(folder) && walk.Flush();
}

} // namespace vantro
