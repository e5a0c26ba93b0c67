#include "presentation/music/MpegStream.h"

#include <stdexcept>

namespace vantro {

MpegStream::MpegStream(const MpegDecoderLibrary& library, const std::string& fileName) : FLibrary(library)
{
    int error = 0;
    FHandle = FLibrary.New(nullptr, &error);
    if (FHandle == nullptr)
        throw std::runtime_error("Can't create an MPEG decoder");
    // A damaged file is the listener's problem to hear, not a message.
    FLibrary.Param(FHandle, MpegDecoderLibrary::kAddFlags, MpegDecoderLibrary::kQuiet, 0.0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (FLibrary.Open(FHandle, fileName.c_str()) != MpegDecoderLibrary::kOk ||
        FLibrary.GetFormat(FHandle, &rate, &channels, &encoding) != MpegDecoderLibrary::kOk || rate <= 0 ||
        channels < 1 || channels > 2) {
        FLibrary.Delete(FHandle);
        throw std::runtime_error("Can't open the MPEG stream");
    }
    // The native rate and channels in 16-bit samples, fixed for the whole
    // stream: the sound output is made for this one format.
    FLibrary.FormatNone(FHandle);
    FLibrary.Format(FHandle, rate, channels, MpegDecoderLibrary::kSigned16);
    // Past the first frame, damage in the middle of a file is skipped to the
    // next good frame however far off it is: the decoding thread, not the
    // user-interface thread, does that search. (Opening keeps the library's
    // short search, so that a file of no sound is turned away at once.)
    FLibrary.Param(FHandle, MpegDecoderLibrary::kResyncLimit, -1, 0.0);
    FRate = int(rate);
    FChannels = channels;
}

MpegStream::~MpegStream()
{
    FLibrary.Close(FHandle);
    FLibrary.Delete(FHandle);
}

MpegStream::ReadResult MpegStream::Read(char* buffer, std::size_t size, std::size_t& done)
{
    done = 0;
    const int result = FLibrary.Read(FHandle, buffer, size, &done);
    if (result == MpegDecoderLibrary::kOk || result == MpegDecoderLibrary::kNewFormat)
        return ReadResult::More;
    return ReadResult::End;
}

} // namespace vantro
