#include "presentation/music/MusicModule.h"

#include "package/FileNameChecks.h"
#include "raster/Random.h"

#include <QCoreApplication>

namespace vantro {

namespace {

MusicModule* saverMusic = nullptr;

void FreeSaverMusic()
{
    delete saverMusic;
    saverMusic = nullptr;
}

} // namespace

MusicModule::MusicModule(MusicPlayerMakers makers) : makers_(std::move(makers))
{
    MpegEndHandler = [this] { PlayNext(); };
    MciNotifyHandler = [] {};
}

MusicModule::~MusicModule()
{
    StopMusic(true);
}

void MusicModule::SetPlaylist(const std::vector<std::string>& list, bool randomOrder, bool loop)
{
    musicSet_.Playlist = list;
    musicSet_.RandomOrder = randomOrder;
    musicSet_.Loop = loop;
    Randomize();
    musicSet_.CurrentFile.clear();
    musicSet_.Index = -1;
    musicSet_.PlayedCount = -1;
}

void MusicModule::PlayFile(const std::string& fileName)
{
    musicSet_.CurrentFile = fileName;
    if (musicSet_.Playlist)
        musicSet_.Playlist->clear();
    PlayCurrentFile();
}

void MusicModule::PlayNext()
{
    SelectNext(musicSet_);
    PlayCurrentFile();
}

void MusicModule::PlayCurrentFile()
{
    const std::string& file = musicSet_.CurrentFile;
    if (!RegularFileExists(file))
        return;
    if (UpperExtension(file) == ".MP3" && !Mp3ThroughMediaPlayer)
        PlayMpeg(file);
    else
        PlayMci(file);
}

void MusicModule::PlayMpeg(const std::string& fileName)
{
    try {
        if (!mpegPlayer_) {
            MpegPlayerSettings settings;
            settings.UseTimer = true;
            settings.TimerFreq = 1000;
            settings.AutoPlay = false;
            settings.PathToDLL = MpegDecoderPath;
            mpegPlayer_ = makers_.MakeMpegPlayer(settings, MpegEndHandler);
            mpegPlayer_->Initialize();
        }
        mpegPlayer_->SetStreamName(fileName);
        mpegPlayer_->Open();
        mpegPlayer_->Play();
    } catch (...) {
        // Silence: no end event follows, so the music stops here.
    }
}

void MusicModule::PlayMci(const std::string& fileName)
{
    try {
        if (!mciPlayer_) {
            mciPlayer_ = makers_.MakeMciPlayer(MciNotifyHandler);
            if (!mciPollTimer_) {
                mciPollTimer_ = std::make_unique<QTimer>();
                mciPollTimer_->setInterval(800);
                QObject::connect(mciPollTimer_.get(), &QTimer::timeout, [this] { PollMciEnd(); });
            }
        }
        mciPlayer_->Close();
        mciPlayer_->SetFileName(fileName);
        mciPlayer_->Open();
        mciPlayer_->Play();
        mciPollTimer_->start();
    } catch (...) {
        // Silence; the poll stays off (it switched itself off at the end of
        // the track before), so the music stops here.
    }
}

void MusicModule::PollMciEnd()
{
    try {
        if (!mciPlayer_)
            return;
        if (mciPlayer_->Failed()) {
            // The file was no sound after all, or the output broke off: as
            // with a file that would not open, the music stops here.
            mciPollTimer_->stop();
            return;
        }
        if (mciPlayer_->Mode() == MediaPlayerMode::Stopped ||
            mciPlayer_->Position() >= mciPlayer_->Length() - 1) {
            mciPollTimer_->stop();
            PlayNext();
        }
    } catch (...) {
        // The next tick looks again.
    }
}

void MusicModule::StopMusic(bool freePlayers)
{
    try {
        if (mpegPlayer_ && mpegPlayer_->IsPlaying()) {
            mpegPlayer_->Stop();
            mpegPlayer_->Close();
        }
    } catch (...) {
        // The media player is stopped all the same.
    }
    if (freePlayers)
        mpegPlayer_.reset();
    try {
        if (mciPlayer_ && mciPlayer_->Mode() == MediaPlayerMode::Playing) {
            mciPlayer_->Stop();
            mciPlayer_->Close();
        }
    } catch (...) {
        // Nothing more to stop.
    }
    if (freePlayers)
        mciPlayer_.reset();
    musicSet_.CurrentFile.clear();
}

MusicModule& SaverMusic()
{
    if (!saverMusic) {
        saverMusic = new MusicModule(RealMusicPlayers());
        // Players and their timer are Qt objects: they go before the
        // application does.
        qAddPostRoutine(FreeSaverMusic);
    }
    return *saverMusic;
}

} // namespace vantro
