#pragma once

#include "builder/PictureCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantro {

class SaverDocument;

enum class BuildStage {
    ReadingDates, // the photos' dates, for date captions
    Packing,      // the blobs into the saver file
};

// Told as the build goes; returning false stops it (WorkCancelled is thrown
// and no saver file appears).
using BuildProgress = std::function<bool(BuildStage stage, std::size_t done, std::size_t total)>;

struct BuildRequest
{
    std::string enginePath;
    std::string outPath;
    BuildProgress progress;
};

struct BuildSummary
{
    std::size_t pictures = 0;
    std::size_t tracks = 0;
    std::uint64_t bytes = 0; // of the saver file
};

// Writes the document as a saver: the engine, every picture, track, splash
// and read-me as a blob, and a settings file that holds every key the engine
// knows with the document's values and the media sections in the engine's
// form. Blob names are the files' own names, made unique ("a-2.jpg" for a
// second "a.jpg"). Throws std::runtime_error with a one-line message, before
// anything is written, for a saver without pictures, a missing file, a name
// the engine cannot carry or a caption with a line break; the saver file
// appears whole or not at all. Does not mark the document saved.
BuildSummary BuildSaver(const SaverDocument& document, const BuildRequest& request);

} // namespace vantro
