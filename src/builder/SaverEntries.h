#pragma once

#include "builder/MediaSource.h"
#include "package/IniDocument.h"

#include <cstdint>
#include <optional>
#include <string>

// The media entries of a settings file ("Pictures", "Music", SplashImage...)
// found the way the engine finds them.
namespace vantro {

// Whether the entry names a file (and not a web address, a folder, or a
// resource that the package delivers at start).
bool IsFileEntry(const std::string& entry);

// The blob an entry of a package names (by its file-name part), when its
// offsets in "zippos" lie within a saver file of saverSize bytes.
std::optional<MediaSource> BlobOfEntry(const IniDocument& file, const std::string& saverPath,
                                       std::uint64_t saverSize, const std::string& entry);

// The file an entry names without a package: an absolute path, else the
// entry in folder + "sample/", else its file name in folder (folder ends
// with '/'). Letter case is forgiven as the engine forgives it.
std::optional<std::string> FileOfEntry(std::string entry, const std::string& folder);

} // namespace vantro
