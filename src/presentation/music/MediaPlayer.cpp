#include "presentation/music/MediaPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <limits>
#include <stdexcept>

namespace vantro {

MediaPlayer::MediaPlayer(std::function<void()> onNotify) : onNotify_(std::move(onNotify))
{
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &MediaPlayer::MediaStatusChanged);
}

MediaPlayer::~MediaPlayer()
{
    player_.stop();
}

void MediaPlayer::Close()
{
    playRequested_ = false;
    notifyPending_ = false;
    player_.stop();
    player_.setSource(QUrl());
}

void MediaPlayer::Open()
{
    const QFileInfo file(QString::fromStdString(fileName_));
    if (!file.isFile() || !file.isReadable())
        throw std::runtime_error("Can't open the media file");
    player_.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (Failed())
        throw std::runtime_error("Can't open the media file");
}

void MediaPlayer::Play()
{
    notifyPending_ = false;
    playRequested_ = true;
    player_.play();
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
    return playRequested_ && starting && !Failed() ? MediaPlayerMode::Playing : MediaPlayerMode::Stopped;
}

std::int64_t MediaPlayer::Position() const
{
    return player_.position();
}

std::int64_t MediaPlayer::Length() const
{
    // The length is known once the back end has read the file; until then
    // the track is not at its end.
    const qint64 duration = player_.duration();
    return duration > 0 ? duration : std::numeric_limits<std::int64_t>::max();
}

bool MediaPlayer::Failed() const
{
    return player_.error() != QMediaPlayer::NoError || player_.mediaStatus() == QMediaPlayer::InvalidMedia;
}

void MediaPlayer::Stop()
{
    playRequested_ = false;
    notifyPending_ = false;
    player_.stop();
}

void MediaPlayer::MediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia || !playRequested_)
        return;
    playRequested_ = false;
    // Raised from the event loop rather than from inside the back end's
    // signal: the handler may free this player. A stop or a new track in
    // between takes the notification back.
    notifyPending_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [player = QPointer<MediaPlayer>(this)] {
            if (!player || !player->notifyPending_)
                return;
            player->notifyPending_ = false;
            player->onNotify_();
        },
        Qt::QueuedConnection);
}

} // namespace vantro
