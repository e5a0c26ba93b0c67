#include "builder/BlobCache.h"

namespace vantro {

std::string BlobCache::PathOf(const MediaSource& blob)
{
    const std::lock_guard lock(mutex_);
    const std::string key = blob.path + '\n' + blob.blobName;
    if (const auto found = files_.find(key); found != files_.end())
        return found->second;
    if (!folder_)
        folder_ = std::make_unique<PrivateFolder>();
    // Numbered, since blobs of two savers may share a name; the name itself
    // stays last, so that its extension still tells the picture's format.
    const std::string name = std::to_string(files_.size()) + "-" + blob.blobName;
    ExtractMedia(blob, folder_->Path(), name);
    return files_[key] = folder_->Path() + "/" + name;
}

} // namespace vantro
