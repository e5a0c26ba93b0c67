#pragma once

#include "presentation/music/MediaEndWatch.h"
#include "presentation/music/TrackPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

#include <functional>
#include <string>

namespace vantro {

// The platform media player: every kind of sound file that the system's
// multimedia back end reads, played on the default sound output. The back
// end opens and plays in the background; the player's own watch notices the
// end of a track.
class MediaPlayer : public TrackPlayer
{
public:
    explicit MediaPlayer(std::function<void()> onEnd);
    ~MediaPlayer() override;

    // Throws when the file cannot be read at all; a file that turns out not
    // to be sound fails later, without an end.
    void Play(const std::string& fileName) override;
    bool IsPlaying() const override { return Mode() == MediaPlayerMode::Playing; }
    void Stop() override;
    // What the end watch reads.
    MediaTrackState State() const;

private:
    MediaPlayerMode Mode() const;
    bool Failed() const;

    // The output outlives the player that plays into it.
    QAudioOutput output_;
    QMediaPlayer player_;
    // Play was asked for and the track has not been stopped since: while the
    // back end still loads the file, the track counts as playing.
    bool playRequested_ = false;
    MediaEndWatch endWatch_;
};

} // namespace vantro
