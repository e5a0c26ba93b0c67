#pragma once

#include "presentation/music/MciPlayback.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>

#include <functional>
#include <string>

namespace vantro {

// The platform media player: every kind of sound file that the system's
// multimedia back end reads, played on the default sound output. The back
// end opens and plays in the background; its end of a track comes as the
// notification, raised on the user-interface thread.
class TMediaPlayer : public QObject, public MciPlayback
{
public:
    explicit TMediaPlayer(std::function<void()> onNotify);
    ~TMediaPlayer() override;

    void Close() override;
    void SetFileName(const std::string& fileName) override { FFileName = fileName; }
    // Throws when the file cannot be read at all; a file that turns out not
    // to be sound fails later (Failed).
    void Open() override;
    void Play() override;
    TMPModes Mode() const override;
    std::int64_t Position() const override;
    std::int64_t Length() const override;
    bool Failed() const override;
    void Stop() override;

private:
    void MediaStatusChanged(QMediaPlayer::MediaStatus status);

    const std::function<void()> FOnNotify;
    std::string FFileName;
    // The output outlives the player that plays into it.
    QAudioOutput FOutput;
    QMediaPlayer FPlayer;
    // Play was asked for and the track has not ended or been stopped since:
    // while the back end still loads the file, the track counts as playing.
    bool FPlayRequested = false;
    bool FNotifyPending = false;
};

} // namespace vantro
