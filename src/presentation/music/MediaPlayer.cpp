/*
 * Plays any file the multimedia back end reads through a QMediaPlayer bound to its own
 * QAudioOutput. It hands the end watch a snapshot of the player on each look. Play stops the
 * previous track, checks the file, sets the source, then starts playback and the watch. Stop
 * undoes this, watch first, and clears the source so that Mode reports NotReady.
 */
#include "presentation/music/MediaPlayer.h"

#include <QFileInfo>
#include <QUrl>

#include <limits>
#include <stdexcept>

namespace vantro {

// endWatch_ is declared last, so it is destroyed first and its timer never reads State from a
// player being torn down.
MediaPlayer::MediaPlayer(std::function<void()> onEnd)
    : endWatch_([this] { return State(); }, std::move(onEnd))
{
    player_.setAudioOutput(&output_);
}

MediaPlayer::~MediaPlayer()
{
    player_.stop();
}

void MediaPlayer::Play(const std::string& fileName)
{
    // Cancels the old track's watch and any pending end before the new source is set.
    Stop();
    const QFileInfo file(QString::fromStdString(fileName));
    if (!file.isFile() || !file.isReadable())
        throw std::runtime_error("Can't open the media file");
    player_.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    // Only an error present right after setSource throws; later failures show up solely as State's
    // failed flag, and then no end comes.
    if (Failed())
        throw std::runtime_error("Can't open the media file");
    // Set before play() so that Mode counts the back end's loading time as playing.
    playRequested_ = true;
    player_.play();
    endWatch_.Start();
}

void MediaPlayer::Stop()
{
    endWatch_.Stop();
    playRequested_ = false;
    player_.stop();
    // An empty source makes Mode return NotReady.
    player_.setSource(QUrl());
}

MediaTrackState MediaPlayer::State() const
{
    MediaTrackState state;
    state.mode = Mode();
    state.position = player_.position();
    // The length is known once the back end has read the file; until then
    // the track is not at its end.
    const qint64 duration = player_.duration();
    // With duration 0 the length is the maximum, so position >= length - 1 cannot hold, and only a
    // Stopped mode ends the track.
    state.length = duration > 0 ? duration : std::numeric_limits<std::int64_t>::max();
    state.failed = Failed();
    return state;
}

MediaPlayerMode MediaPlayer::Mode() const
{
    if (player_.source().isEmpty())
        return MediaPlayerMode::NotReady;
    if (player_.playbackState() == QMediaPlayer::PlayingState)
        return MediaPlayerMode::Playing;
    const QMediaPlayer::MediaStatus status = player_.mediaStatus();
    const bool starting = status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::LoadedMedia ||
                          status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::BufferedMedia;
    // For example, play requested, status LoadingMedia and no error gives Playing; a finished
    // track, out of PlayingState with status EndOfMedia, gives Stopped, which the watch takes as
    // the end.
    return playRequested_ && starting && !Failed() ? MediaPlayerMode::Playing : MediaPlayerMode::Stopped;
}

bool MediaPlayer::Failed() const
{
    // InvalidMedia counts as a failure even while error() still reads NoError.
    return player_.error() != QMediaPlayer::NoError || player_.mediaStatus() == QMediaPlayer::InvalidMedia;
}

} // namespace vantro
