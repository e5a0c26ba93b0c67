#include "presentation/music/TMediaPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <limits>
#include <stdexcept>

namespace vantro {

TMediaPlayer::TMediaPlayer(std::function<void()> onNotify) : FOnNotify(std::move(onNotify))
{
    FPlayer.setAudioOutput(&FOutput);
    connect(&FPlayer, &QMediaPlayer::mediaStatusChanged, this, &TMediaPlayer::MediaStatusChanged);
}

TMediaPlayer::~TMediaPlayer()
{
    FPlayer.stop();
}

void TMediaPlayer::Close()
{
    FPlayRequested = false;
    FNotifyPending = false;
    FPlayer.stop();
    FPlayer.setSource(QUrl());
}

void TMediaPlayer::Open()
{
    const QFileInfo file(QString::fromStdString(FFileName));
    if (!file.isFile() || !file.isReadable())
        throw std::runtime_error("Can't open the media file");
    FPlayer.setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (Failed())
        throw std::runtime_error("Can't open the media file");
}

void TMediaPlayer::Play()
{
    FNotifyPending = false;
    FPlayRequested = true;
    FPlayer.play();
}

TMPModes TMediaPlayer::Mode() const
{
    if (FPlayer.source().isEmpty())
        return TMPModes::mpNotReady;
    if (FPlayer.playbackState() == QMediaPlayer::PlayingState)
        return TMPModes::mpPlaying;
    const QMediaPlayer::MediaStatus status = FPlayer.mediaStatus();
    const bool starting = status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::LoadedMedia ||
                          status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::BufferedMedia;
    return FPlayRequested && starting && !Failed() ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

std::int64_t TMediaPlayer::Position() const
{
    return FPlayer.position();
}

std::int64_t TMediaPlayer::Length() const
{
    // The length is known once the back end has read the file; until then
    // the track is not at its end.
    const qint64 duration = FPlayer.duration();
    return duration > 0 ? duration : std::numeric_limits<std::int64_t>::max();
}

bool TMediaPlayer::Failed() const
{
    return FPlayer.error() != QMediaPlayer::NoError || FPlayer.mediaStatus() == QMediaPlayer::InvalidMedia;
}

void TMediaPlayer::Stop()
{
    FPlayRequested = false;
    FNotifyPending = false;
    FPlayer.stop();
}

void TMediaPlayer::MediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status != QMediaPlayer::EndOfMedia || !FPlayRequested)
        return;
    FPlayRequested = false;
    // Raised from the event loop rather than from inside the back end's
    // signal: the handler may free this player. A stop or a new track in
    // between takes the notification back.
    FNotifyPending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [player = QPointer<TMediaPlayer>(this)] {
            if (!player || !player->FNotifyPending)
                return;
            player->FNotifyPending = false;
            player->FOnNotify();
        },
        Qt::QueuedConnection);
}

} // namespace vantro
