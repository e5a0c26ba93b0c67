#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace vantro {

class SaverDocument;

// How a picture is judged, supplied by whoever holds the engine's picture
// loader (which needs Qt): the tool and the builder window.
class PictureChecker
{
public:
    virtual ~PictureChecker() = default;
    // Whether the loader reads files of this name (by its extension).
    virtual bool IsPictureName(const std::string& fileName) const = 0;
    // Empty when the loader reads the picture at path; else why it cannot.
    virtual std::string Problem(const std::string& path) const = 0;
};

// Told after each step (done of total); returning false stops the work,
// which then throws WorkCancelled.
using WorkProgress = std::function<bool(std::size_t done, std::size_t total)>;

struct WorkCancelled : std::exception
{
    const char* what() const noexcept override { return "cancelled"; }
};

struct PictureProblem
{
    std::size_t index; // in the document's pictures
    std::string message;
};

// Every picture of the document that the loader cannot read, in order.
std::vector<PictureProblem> CheckPictures(const SaverDocument& document, const PictureChecker& checker,
                                          const WorkProgress& progress = {});

// The picture files named: a file as it is (whatever its name), a folder
// walked recursively for the files whose names the checker takes, sorted by
// path. Throws std::runtime_error naming a path that does not exist.
std::vector<std::string> FindPictureFiles(const std::vector<std::string>& paths,
                                          const PictureChecker& checker);

} // namespace vantro
