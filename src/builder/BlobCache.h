#pragma once

#include "builder/MediaSource.h"
#include "builder/PrivateFolder.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vantro {

// The blobs of opened savers that a document needed as files, each read out
// once into a private folder that goes with the cache.
class BlobCache
{
public:
    // The file holding the blob's bytes; read out on the first call. Throws
    // as ExtractMedia.
    std::string PathOf(const MediaSource& blob);

private:
    std::mutex mutex_;
    std::unique_ptr<PrivateFolder> folder_;
    std::map<std::string, std::string> files_;
};

} // namespace vantro
