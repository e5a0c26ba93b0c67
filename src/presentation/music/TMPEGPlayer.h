#pragma once

#include "presentation/music/MpegPlayback.h"
#include "presentation/music/TMPEGPlayerSettings.h"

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
class TMPEGPlayer : public QObject, public MpegPlayback
{
public:
    TMPEGPlayer(const TMPEGPlayerSettings& settings, std::function<void()> onPlayEnd);
    ~TMPEGPlayer() override;

    void Initialize() override;
    void SetStreamName(const std::string& fileName) override { FStreamName = fileName; }
    void Open() override;
    void Play() override;
    bool IsPlaying() const override { return FPlaying; }
    void Stop() override;
    void Close() override;

private:
    void TimerTick();
    // Ends the decoding thread and the output of the current track.
    void Halt();
    void Decode();

    const TMPEGPlayerSettings FSettings;
    const std::function<void()> FOnPlayEnd;
    std::unique_ptr<MpegDecoderLibrary> FLibrary;
    std::string FStreamName;
    std::unique_ptr<MpegStream> FStream;
    std::unique_ptr<PcmQueue> FQueue;
    std::unique_ptr<QAudioSink> FSink;
    std::thread FDecoder;
    QTimer FTimer;
    bool FPlaying = false;
    // The output had run dry at the previous tick.
    bool FDryBefore = false;
    // The track was heard to the end and OnPlayEnd is on its way.
    bool FEndPending = false;
};

} // namespace vantro
