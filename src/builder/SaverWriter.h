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
    std::size_t folders = 0; // live: not packed
};

// What a saver holds, as people read it: "12 pictures, 1 track", or
// "0 pictures, 1 live folder, 1 track".
std::string CountsText(const BuildSummary& summary);

// Writes the document as a saver: the engine, every picture and track not
// left out, the splash and read-me as blobs, and a settings file that holds
// every key the engine knows with the document's values and the media
// sections in the engine's form. Left-out pictures and tracks are no part of
// the saver, nor of the summary's counts. Blob names are the files' own names, made unique ("a-2.jpg" for a
// second "a.jpg"). Throws std::runtime_error with a one-line message, before
// anything is written, for a saver without pictures to show, a missing file, a name
// the engine cannot carry or a caption with a line break; the saver file
// appears whole or not at all. Does not mark the document saved.
BuildSummary BuildSaver(const SaverDocument& document, const BuildRequest& request);

} // namespace vantro
