#include "presentation/music/MpegStream.h"

#include <stdexcept>

namespace vantro {

MpegStream::MpegStream(const MpegDecoderLibrary& library, const std::string& fileName) : library_(library)
{
    int error = 0;
    handle_ = library_.New(nullptr, &error);
    if (handle_ == nullptr)
        throw std::runtime_error("Can't create an MPEG decoder");
    // A damaged file is the listener's problem to hear, not a message.
    library_.Param(handle_, MpegDecoderLibrary::kAddFlags, MpegDecoderLibrary::kQuiet, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (library_.Open(handle_, fileName.c_str()) != MpegDecoderLibrary::kOk ||
        library_.GetFormat(handle_, &rate, &channels, &encoding) != MpegDecoderLibrary::kOk || rate <= 0 ||
        channels < 1 || channels > 2) {
        library_.Delete(handle_);
        throw std::runtime_error("Can't open the MPEG stream");
    }
    // The native rate and channels in 16-bit samples, fixed for the whole
    // stream: the sound output is made for this one format.
    library_.FormatNone(handle_);
    library_.Format(handle_, rate, channels, MpegDecoderLibrary::kSigned16);
    // Past the first frame, damage in the middle of a file is skipped to the
    // next good frame however far off it is: the decoding thread, not the
    // user-interface thread, does that search. (Opening keeps the library's
    // short search, so that a file of no sound is turned away at once.)
    library_.Param(handle_, MpegDecoderLibrary::kResyncLimit, -1, 0.0);
    rate_ = int(rate);
    channels_ = channels;
}

MpegStream::~MpegStream()
{
    library_.Close(handle_);
    library_.Delete(handle_);
}

MpegStream::ReadResult MpegStream::Read(char* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    const int result = library_.Read(handle_, buffer, size, &done);
    if (result == MpegDecoderLibrary::kOk || result == MpegDecoderLibrary::kNewFormat)
        return ReadResult::More;
    return ReadResult::End;
}

} // namespace vantro
