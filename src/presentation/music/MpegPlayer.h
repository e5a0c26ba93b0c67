#pragma once

#include "presentation/music/MpegPlayerSettings.h"
#include "presentation/music/TrackEndEvent.h"
#include "presentation/music/TrackPlayer.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <thread>

class QAudioSink;

namespace vantro {

class MpegDecoderLibrary;
class MpegStream;
class PcmQueue;

// Plays MP3 files: libmpg123 (loaded at run time, on the first track) decodes
// the stream on a thread of the player's own, and the samples go to the
// system's default sound output. Its timer looks every TimerFreq ms whether
// the track has been heard to the end and then raises the end.
class MpegPlayer : public TrackPlayer
{
public:
    MpegPlayer(const MpegPlayerSettings& settings, std::function<void()> onPlayEnd);
    ~MpegPlayer() override;

    // Throws "Can't load MPEG library" when the decoder library does not load.
    void Play(const std::string& fileName) override;
    bool IsPlaying() const override { return playing_; }
    void Stop() override;

private:
    void LoadDecoder();
    void Open(const std::string& fileName);
    void Start();
    void TimerTick();
    // Ends the decoding thread and the output of the current track.
    void Halt();
    void Decode();

    const MpegPlayerSettings settings_;
    std::unique_ptr<MpegDecoderLibrary> library_;
    std::unique_ptr<MpegStream> stream_;
    std::unique_ptr<PcmQueue> queue_;
    std::unique_ptr<QAudioSink> sink_;
    std::thread decoder_;
    QTimer timer_;
    TrackEndEvent end_;
    bool playing_ = false;
    // The output had run dry at the previous tick.
    bool dryBefore_ = false;
};

} // namespace vantro
