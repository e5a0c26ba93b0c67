#pragma once

#include "presentation/music/MpegPlayback.h"
#include "presentation/music/MpegPlayerSettings.h"

#include <QObject>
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

// Plays MP3 files: libmpg123 (loaded at run time) decodes the stream on a
// thread of the player's own, and the samples go to the system's default
// sound output. Its timer looks every TimerFreq ms whether the track has been
// heard to the end and then raises OnPlayEnd on the user-interface thread.
class MpegPlayer : public QObject, public MpegPlayback
{
public:
    MpegPlayer(const MpegPlayerSettings& settings, std::function<void()> onPlayEnd);
    ~MpegPlayer() override;

    void Initialize() override;
    void SetStreamName(const std::string& fileName) override { streamName_ = fileName; }
    void Open() override;
    void Play() override;
    bool IsPlaying() const override { return playing_; }
    void Stop() override;
    void Close() override;

private:
    void TimerTick();
    // Ends the decoding thread and the output of the current track.
    void Halt();
    void Decode();

    const MpegPlayerSettings settings_;
    const std::function<void()> onPlayEnd_;
    std::unique_ptr<MpegDecoderLibrary> library_;
    std::string streamName_;
    std::unique_ptr<MpegStream> stream_;
    std::unique_ptr<PcmQueue> queue_;
    std::unique_ptr<QAudioSink> sink_;
    std::thread decoder_;
    QTimer timer_;
    bool playing_ = false;
    // The output had run dry at the previous tick.
    bool dryBefore_ = false;
    // The track was heard to the end and OnPlayEnd is on its way.
    bool endPending_ = false;
};

} // namespace vantro
