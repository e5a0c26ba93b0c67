#pragma once

#include "live/FolderWalk.h"
#include "package/SettingValues.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantro {

// The folder a picture entry names when it names one (it ends with '/' or
// '\'): "~/" at its start stands for home, '\' for '/', "**" for '=', and a
// relative path counts from base. Nothing for a file entry, a path with a
// drive letter, or a folder that does not exist.
std::optional<std::string> LiveFolderOf(std::string entry, const std::string& home, const std::string& base);

// A picture of the list: a file found in a folder (its path), or an entry of
// the list as it stands, to be resolved as any entry is.
struct LivePicture
{
    std::string path;
    bool walked = false;
};

// A picture list whose folder entries stand for the pictures inside them, as
// they are while the show runs. A thread walks the folders in list order,
// each in path order, and the pictures it finds are shown from the first
// one on: nothing waits for the whole walk. When a walk has ended, the
// folders are walked again after a pause, and the show takes the new list
// when its next pass begins: a picture added is shown on a later pass. The
// show calls Next on its own thread only.
class LivePictures
{
public:
    // Makes a folder of an entry, or nothing for a file entry.
    using FolderOf = std::function<std::optional<std::string>(const std::string& entry)>;

    LivePictures(std::vector<std::string> entries, FolderOf folderOf, IsPictureName isPicture,
                 std::chrono::milliseconds rewalkPause = std::chrono::seconds(10));
    // Stops the walk and waits for its thread.
    ~LivePictures();
    LivePictures(const LivePictures&) = delete;
    LivePictures& operator=(const LivePictures&) = delete;

    // The next picture: in list order; shuffled, drawn at random each time,
    // never the last one again when there is another; intelligent random,
    // drawn at random among those not yet shown in this pass. Nothing while
    // no picture is known yet. draw(n) gives 0 to n - 1.
    std::optional<LivePicture> Next(Sequence sequence, const std::function<int(int)>& draw);

    // The pictures known now, and whether the first walk has ended.
    std::size_t Count() const;
    bool FirstWalkEnded() const;

private:
    void WalkAgainAndAgain();
    // One walk of every entry into list; false when stopped.
    bool WalkInto(std::vector<LivePicture>& list, bool shareAsFound);
    // A pass begins: the list of a later walk, when there is one, is taken.
    void BeginPass();
    std::size_t DrawUnshown(std::size_t n, const std::function<int(int)>& draw);

    const std::vector<std::string> entries_;
    const FolderOf folderOf_;
    const IsPictureName isPicture_;
    const std::chrono::milliseconds rewalkPause_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    // The list shown from; it grows while the first walk goes on.
    std::vector<LivePicture> shown_;
    // The list of a later walk, until a pass takes it.
    std::optional<std::vector<LivePicture>> next_;
    bool firstWalkEnded_ = false;

    // The show's place: the last picture given, and the ones given in this
    // pass (sequence 2).
    std::optional<std::size_t> last_;
    std::vector<bool> given_;
    std::size_t givenCount_ = 0;

    std::thread walker_;
};

} // namespace vantro
