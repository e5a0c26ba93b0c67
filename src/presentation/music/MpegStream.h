#pragma once

#include "presentation/music/MpegDecoderLibrary.h"

#include <cstddef>
#include <string>

namespace vantro {

// One MP3 file opened with the decoder, decoding to 16-bit signed samples at
// the file's own rate and channel count (so that it plays at its own pitch).
class MpegStream
{
public:
    enum class ReadResult {
        More, // data came and more may follow
        End,  // the stream ended, or broke off where nothing decodes any more
    };

    // Opens the file and reads as far as its first frame. Throws
    // std::runtime_error when the file cannot be opened or holds no MPEG audio.
    MpegStream(const MpegDecoderLibrary& library, const std::string& fileName);
    ~MpegStream();
    MpegStream(const MpegStream&) = delete;
    MpegStream& operator=(const MpegStream&) = delete;

    int SampleRate() const { return rate_; }
    int Channels() const { return channels_; }

    // Decodes up to size bytes into buffer; done tells how many came.
    // Called from one thread at a time.
    ReadResult Read(char* buffer, std::size_t size, std::size_t& done);

private:
    const MpegDecoderLibrary& library_;
    MpegDecoderLibrary::Handle* handle_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
};

} // namespace vantro
