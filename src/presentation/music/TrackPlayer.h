#pragma once

#include <string>

namespace vantro {

// A player of music tracks, one at a time. It is made with the handler of
// the end of a track, which it raises on the user-interface thread, never
// from inside a call into it, so the handler may free the player. A track
// that fails before its end (a file that turns out to be no sound, an output
// that breaks off) raises no end.
class TrackPlayer
{
public:
    virtual ~TrackPlayer() = default;

    // Stops and closes the track it had, opens the file and plays it. Throws
    // std::exception when the file cannot be played.
    virtual void Play(const std::string& fileName) = 0;
    virtual bool IsPlaying() const = 0;
    // Stops and closes the track; its end, if on its way, is taken back.
    virtual void Stop() = 0;
};

} // namespace vantro
