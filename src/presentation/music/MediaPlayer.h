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
class MediaPlayer : public QObject, public MciPlayback
{
public:
    explicit MediaPlayer(std::function<void()> onNotify);
    ~MediaPlayer() override;

    void Close() override;
    void SetFileName(const std::string& fileName) override { fileName_ = fileName; }
    // Throws when the file cannot be read at all; a file that turns out not
    // to be sound fails later (Failed).
    void Open() override;
    void Play() override;
    MediaPlayerMode Mode() const override;
    std::int64_t Position() const override;
    std::int64_t Length() const override;
    bool Failed() const override;
    void Stop() override;

private:
    void MediaStatusChanged(QMediaPlayer::MediaStatus status);

    const std::function<void()> onNotify_;
    std::string fileName_;
    // The output outlives the player that plays into it.
    QAudioOutput output_;
    QMediaPlayer player_;
    // Play was asked for and the track has not ended or been stopped since:
    // while the back end still loads the file, the track counts as playing.
    bool playRequested_ = false;
    bool notifyPending_ = false;
};

} // namespace vantro
