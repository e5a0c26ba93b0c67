/*
 * Judges a document's pictures with a supplied checker and gathers picture files from the paths a
 * user names. CheckPictures resolves each picture to a file on disk through the document's
 * LocalPath, which may read a blob out first, asks the checker about it, and reports progress
 * after each picture. FindPictureFiles keeps named files as they are and expands named folders
 * into their sorted picture files.
 */
#include "builder/PictureCheck.h"

#include "builder/SaverDocument.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace vantro {

std::vector<PictureProblem> CheckPictures(const SaverDocument& document, const PictureChecker& checker,
                                          const WorkProgress& progress)
{
    std::vector<PictureProblem> problems;
    const auto& pictures = document.Pictures();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // A live folder's pictures are judged when the saver shows them.
        if (pictures[i].source.IsFolder())
            continue;
        std::string message;
        // LocalPath throws when a blob cannot be read. That error, like any exception from the
        // checker, becomes the picture's message, so one bad picture does not end the check.
        try {
            message = checker.Problem(document.LocalPath(pictures[i].source));
        } catch (const std::exception& e) {
            message = e.what();
        }
        if (!message.empty())
            problems.push_back({i, message});
        // The done count is the picture's index plus one. A live folder skips this call through
        // the continue above, so the count jumps past it.
        if (progress && !progress(i + 1, pictures.size()))
            throw WorkCancelled();
    }
    return problems;
}

std::vector<std::string> FindPictureFiles(const std::vector<std::string>& paths,
                                          const PictureChecker& checker)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        // With an error_code, status reports failure through error rather than throwing, so a path
        // it cannot find lands in the check below.
        const fs::file_status status = fs::status(path, error);
        if (!fs::exists(status))
            throw std::runtime_error(path + ": no such file or folder");
        // Anything that is not a folder is taken as named, whatever its name or kind.
        if (!fs::is_directory(status)) {
            files.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        // Links to folders are not followed: a link back up would never end.
        for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            if (it->is_regular_file(error) && checker.IsPictureName(it->path().filename().string()))
                found.push_back(it->path().string());
        }
        // Any other error from the walk throws, and the files gathered from earlier paths are
        // dropped.
        if (error)
            throw std::runtime_error(path + ": " + error.message());
        // Only each folder's own files are sorted, so the named paths keep the order they were
        // given in.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

} // namespace vantro
