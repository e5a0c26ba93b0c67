#pragma once

#include "presentation/music/TrackEndEvent.h"

#include <QTimer>

#include <cstdint>
#include <functional>

namespace vantro {

enum class MediaPlayerMode {
    NotReady,
    Stopped,
    Playing,
};

// What the end watch reads of the media player at each look.
struct MediaTrackState
{
    MediaPlayerMode mode = MediaPlayerMode::NotReady;
    // Milliseconds.
    std::int64_t position = 0;
    std::int64_t length = 0;
    // The file turned out to be no sound or the output broke off: the track
    // will neither sound nor end.
    bool failed = false;
};

// The media player's look for the end of its track, every 800 ms while the
// track plays: stopped, or at its last millisecond, is the end, raised once.
// A failed track is watched no more, so it raises no end.
class MediaEndWatch
{
public:
    MediaEndWatch(std::function<MediaTrackState()> readState, std::function<void()> onEnd);

    // Watches a track that has just started.
    void Start();
    // Stops watching and takes back an end on its way.
    void Stop();
    bool IsWatching() const { return timer_.isActive(); }
    // One look at the track while watching; the timer's tick.
    void Look();

private:
    const std::function<MediaTrackState()> readState_;
    TrackEndEvent end_;
    QTimer timer_;
};

} // namespace vantro
