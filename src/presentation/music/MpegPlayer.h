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
// system's default sound output. Once the output has taken the last sample,
// the end is raised as soon as the sound system has played out what it still
// held, so that the next track follows without a pause. Its timer looks
// every TimerFreq ms as well, for an output that broke off and for an end
// the output did not report.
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
    // Starts the wait for the sound system to play out once the output has
    // taken every sample.
    void WatchPlayOut();
    void PlayedOut();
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
    // Runs while the sound system plays out the end of the track.
    QTimer playOut_;
    TrackEndEvent end_;
    bool playing_ = false;
};

} // namespace vantro
