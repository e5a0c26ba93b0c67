#pragma once

#include <string>

namespace vantro {

// What the music asks of its MPEG audio player. Every operation but
// IsPlaying may throw std::exception; the music swallows it.
class MpegPlayback
{
public:
    virtual ~MpegPlayback() = default;

    // Loads the decoder library; "Can't load MPEG library" when it does not load.
    virtual void Initialize() = 0;
    virtual void SetStreamName(const std::string& fileName) = 0;
    virtual void Open() = 0;
    virtual void Play() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
};

} // namespace vantro
