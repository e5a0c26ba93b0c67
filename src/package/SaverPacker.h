#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro {

struct PackBlob
{
    std::string path;
    // The blob is the file itself ("notzip"), not a ZIP archive holding it.
    bool raw = false;
    // The blob's name in the package; the file's own name when empty.
    std::string name = {};
};

// Told before each blob is written (blobsDone of blobCount) and once at the
// end; returning false abandons the saver (PackCancelled is thrown).
using PackProgress = std::function<bool(std::size_t blobsDone, std::size_t blobCount)>;

struct PackCancelled : std::runtime_error
{
    PackCancelled() : std::runtime_error("building the saver was cancelled") {}
};

// Builds a saver at outPath: the engine's bytes, each blob in order, then the
// package marker, the settings file's name, "**" and a ZIP archive holding
// the settings file. The settings file packed is a copy of settingsPath with
// each blob's offsets in "zippos" (NAME_1, NAME_2) and "notzip" (NAME=1 for a
// raw blob, 0 for a zipped one), NAME being the blob's file name with "**"
// for each "=". The saver appears whole or not at all, executable like a
// program. Throws std::runtime_error with a one-line message when the saver
// cannot be built, or could not be read back as one (a blob holding the
// package marker where the engine looks for it, say).
void PackSaver(const std::string& enginePath, const std::string& settingsPath,
               const std::vector<PackBlob>& blobs, const std::string& outPath,
               const PackProgress& progress = {});

} // namespace vantro
