/*
 * Resolves folder entries of a picture list and keeps the list the show draws from while a
 * background thread walks those folders. The constructor starts WalkAgainAndAgain, which fills
 * shown_ batch by batch during the first walk and leaves each later walk's result in next_. Next,
 * on the show's thread, picks an index by sequence and swaps in next_ at the start of a pass.
 * Everything the two threads share is guarded by mutex_, except stop_, which is atomic.
 */
#include "live/LivePictures.h"

#include "package/PathResolver.h"

#include <filesystem>
#include <utility>

namespace vantro {

namespace {

// Draws for a picture other than the last one: as many as the show's own
// shuffle makes before it gives up.
constexpr int kRedraws = 300;

// An entry ending in either separator counts as a folder; an empty entry never does.
bool IsFolderEntry(const std::string& entry)
{
    return !entry.empty() && (entry.back() == '/' || entry.back() == '\\');
}

} // namespace

std::optional<std::string> LiveFolderOf(std::string entry, const std::string& home, const std::string& base)
{
    if (!IsFolderEntry(entry))
        return std::nullopt;
    RestoreEquals(entry);
    std::optional<std::string> path = LocalPath(entry);
    if (!path)
        return std::nullopt;
    // A '/' is inserted only when home lacks a trailing one: home "/home/u" and "~/Pics/" give
    // "/home/u/Pics/", and an empty home gives "/Pics/".
    if (path->rfind("~/", 0) == 0)
        path = home + (home.empty() || home.back() != '/' ? "/" : "") + path->substr(2);
    else if (path->front() != '/')
        path = base + *path;
    // The error_code overload makes a missing or unreadable path yield nothing instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(*path, error))
        return std::nullopt;
    return path;
}

LivePictures::LivePictures(std::vector<std::string> entries, FolderOf folderOf, IsPictureName isPicture,
                           std::chrono::milliseconds rewalkPause)
    : entries_(std::move(entries)), folderOf_(std::move(folderOf)), isPicture_(std::move(isPicture)),
      rewalkPause_(rewalkPause)
{
    walker_ = std::thread([this] { WalkAgainAndAgain(); });
}

LivePictures::~LivePictures()
{
    {
        // stop_ is set under mutex_ so the walker, testing it in wait_for's predicate under the
        // same mutex, cannot miss the notify; it is atomic because the walk reads it without the
        // lock.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    walker_.join();
}

void LivePictures::WalkAgainAndAgain()
{
    // The first walk is shown from as it goes.
    std::vector<LivePicture> unused;
    // The first walk appends straight to shown_, so unused stays empty.
    if (!WalkInto(unused, true))
        return;
    {
        const std::lock_guard lock(mutex_);
        firstWalkEnded_ = true;
    }
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // True only when stop_ is set; a timeout returns false and another walk starts.
            if (wake_.wait_for(lock, rewalkPause_, [this] { return stop_.load(); }))
                return;
        }
        std::vector<LivePicture> list;
        if (!WalkInto(list, false))
            return;
        const std::lock_guard lock(mutex_);
        // Replaces a list no pass has taken yet: only the newest walk is kept.
        next_ = std::move(list);
    }
}

bool LivePictures::WalkInto(std::vector<LivePicture>& list, bool shareAsFound)
{
    // Only shown_ is read by the show's thread, so the lock is taken for it alone; list belongs to
    // this thread. Returning false once stopped ends WalkPictureFolder early.
    const auto add = [&](std::vector<LivePicture>&& pictures) {
        std::vector<LivePicture>& into = shareAsFound ? shown_ : list;
        std::unique_lock lock(mutex_, std::defer_lock);
        if (shareAsFound)
            lock.lock();
        into.insert(into.end(), std::make_move_iterator(pictures.begin()),
                    std::make_move_iterator(pictures.end()));
        return !stop_.load();
    };
    const auto addFound = [&](std::vector<std::string>&& paths) {
        std::vector<LivePicture> pictures;
        pictures.reserve(paths.size());
        for (std::string& path : paths)
            pictures.push_back({std::move(path), true});
        return add(std::move(pictures));
    };
    for (const std::string& entry : entries_) {
        if (stop_.load())
            return false;
        if (const std::optional<std::string> folder = folderOf_(entry)) {
            if (!WalkPictureFolder(*folder, isPicture_, addFound, stop_))
                return false;
        } else {
            // A file entry stays one unwalked picture, in list order among the found ones.
            add({{entry, false}});
        }
    }
    return !stop_.load();
}

std::size_t LivePictures::Count() const
{
    const std::lock_guard lock(mutex_);
    return shown_.size();
}

bool LivePictures::FirstWalkEnded() const
{
    const std::lock_guard lock(mutex_);
    return firstWalkEnded_;
}

void LivePictures::BeginPass()
{
    // Runs with mutex_ already held by Next. last_ is cleared because its index means nothing in
    // the new list.
    if (next_) {
        shown_ = std::move(*next_);
        next_.reset();
        last_.reset();
    }
    given_.assign(shown_.size(), false);
    givenCount_ = 0;
}

std::optional<LivePicture> LivePictures::Next(Sequence sequence, const std::function<int(int)>& draw)
{
    const std::lock_guard lock(mutex_);
    if (next_ && sequence == Sequence::Shuffle)
        BeginPass(); // a shuffle has no passes: it takes a new list at once
    std::size_t n = shown_.size();
    if (n == 0)
        return std::nullopt;
    std::size_t index = 0;
    if (sequence == Sequence::Shuffle) {
        index = std::size_t(draw(int(n)));
        // With one picture, or after kRedraws draws that keep hitting it, the last picture may
        // repeat.
        for (int redraws = 0; last_ && index == *last_ && n >= 2 && redraws < kRedraws; ++redraws)
            index = std::size_t(draw(int(n)));
    } else if (sequence == Sequence::IntelligentRandom) {
        // Pictures appended since the pass began get false: n 5 with given_ of size 3 adds two
        // unshown slots.
        given_.resize(n, false); // pictures found since the pass began
        if (givenCount_ >= n) {
            BeginPass();
            n = shown_.size();
            if (n == 0)
                return std::nullopt;
        }
        index = DrawUnshown(n, draw);
        given_[index] = true;
        ++givenCount_;
    } else {
        // With last_ 4 and n 5, index 5 is past the end, so a new pass starts at 0.
        index = last_ ? *last_ + 1 : 0;
        if (index >= n) {
            BeginPass();
            index = 0;
            if (shown_.empty())
                return std::nullopt;
        }
    }
    last_ = index;
    return shown_[index];
}

std::size_t LivePictures::DrawUnshown(std::size_t n, const std::function<int(int)>& draw)
{
    // Uniform over the pictures this pass has not shown, and not the one just
    // shown (the last of the pass before) while another is left.
    const std::size_t left = n - givenCount_;
    // Maps k to the k-th unshown index: given_ {T,F,F,T} and k 1 give 2.
    const auto unshown = [&](std::size_t k) {
        for (std::size_t at = 0; at < n; ++at)
            if (!given_[at] && k-- == 0)
                return at;
        // Reached only when draw returns k at or beyond left.
        return n - 1;
    };
    std::size_t at = unshown(std::size_t(draw(int(left))));
    for (int redraws = 0; last_ && at == *last_ && left >= 2 && redraws < kRedraws; ++redraws)
        at = unshown(std::size_t(draw(int(left))));
    return at;
}

} // namespace vantro
