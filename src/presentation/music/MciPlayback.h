#pragma once

#include <cstdint>
#include <string>

namespace vantro {

enum class MediaPlayerMode {
    NotReady,
    Stopped,
    Playing,
};

// What the music asks of the platform media player. Every operation may
// throw std::exception; the music swallows it.
class MciPlayback
{
public:
    virtual ~MciPlayback() = default;

    virtual void Close() = 0;
    virtual void SetFileName(const std::string& fileName) = 0;
    virtual void Open() = 0;
    // Plays the opened file; its end comes as the player's notification.
    virtual void Play() = 0;
    virtual MediaPlayerMode Mode() const = 0;
    // Milliseconds.
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Length() const = 0;
    // True once the file turned out unplayable or the output failed: the
    // track will neither sound nor end.
    virtual bool Failed() const = 0;
    virtual void Stop() = 0;
};

} // namespace vantro
