#include "presentation/music/TMusicModule.h"

#include "package/FileNameChecks.h"
#include "package/MusicPlayerChoice.h"
#include "raster/Random.h"

#include <QCoreApplication>


namespace vantro {

namespace {

TMusicModule* saverMusic = nullptr;

void FreeSaverMusic()
{
    delete saverMusic;
    saverMusic = nullptr;
}

} // namespace

TMusicModule::TMusicModule(MusicPlayerMakers makers) : FMakers(std::move(makers))
{
    MpegEndHandler = [this] { PlayNext(); };
    MciNotifyHandler = [] {};
}

TMusicModule::~TMusicModule()
{
    StopMusic(true);
}

void TMusicModule::SetPlaylist(const std::vector<std::string>& list, bool randomOrder, bool loop)
{
    FMusicSet.Playlist = list;
    FMusicSet.RandomOrder = randomOrder;
    FMusicSet.Loop = loop;
    Randomize();
    FMusicSet.CurrentFile.clear();
    FMusicSet.Index = -1;
    FMusicSet.PlayedCount = -1;
}

void TMusicModule::PlayFile(const std::string& fileName)
{
    FMusicSet.CurrentFile = fileName;
    if (FMusicSet.Playlist)
        FMusicSet.Playlist->clear();
    PlayCurrentFile();
}

void TMusicModule::PlayNext()
{
    SelectNext(FMusicSet);
    PlayCurrentFile();
}

void TMusicModule::PlayCurrentFile()
{
    const std::string& file = FMusicSet.CurrentFile;
    if (!RegularFileExists(file))
        return;
    if (UpperExtension(file) == ".MP3" && !UseMciForMp3)
        PlayMpeg(file);
    else
        PlayMci(file);
}

void TMusicModule::PlayMpeg(const std::string& fileName)
{
    try {
        if (!FMpegPlayer) {
            TMPEGPlayerSettings settings;
            settings.UseTimer = true;
            settings.TimerFreq = 1000;
            settings.AutoPlay = false;
            settings.PathToDLL = MpegDecoderPath;
            FMpegPlayer = FMakers.MakeMpegPlayer(settings, MpegEndHandler);
            FMpegPlayer->Initialize();
        }
        FMpegPlayer->SetStreamName(fileName);
        FMpegPlayer->Open();
        FMpegPlayer->Play();
    } catch (...) {
        // Silence: no end event follows, so the music stops here.
    }
}

void TMusicModule::PlayMci(const std::string& fileName)
{
    try {
        if (!FMciPlayer) {
            FMciPlayer = FMakers.MakeMciPlayer(MciNotifyHandler);
            if (!FMciPollTimer) {
                FMciPollTimer = std::make_unique<QTimer>();
                FMciPollTimer->setInterval(800);
                QObject::connect(FMciPollTimer.get(), &QTimer::timeout, [this] { PollMciEnd(); });
            }
        }
        FMciPlayer->Close();
        FMciPlayer->SetFileName(fileName);
        FMciPlayer->Open();
        FMciPlayer->Play();
        FMciPollTimer->start();
    } catch (...) {
        // Silence; the poll stays off (it switched itself off at the end of
        // the track before), so the music stops here.
    }
}

void TMusicModule::PollMciEnd()
{
    try {
        if (!FMciPlayer)
            return;
        if (FMciPlayer->Failed()) {
            // The file was no sound after all, or the output broke off: as
            // with a file that would not open, the music stops here.
            FMciPollTimer->stop();
            return;
        }
        if (FMciPlayer->Mode() == TMPModes::mpStopped || FMciPlayer->Position() >= FMciPlayer->Length() - 1) {
            FMciPollTimer->stop();
            PlayNext();
        }
    } catch (...) {
        // The next tick looks again.
    }
}

void TMusicModule::StopMusic(bool freePlayers)
{
    try {
        if (FMpegPlayer && FMpegPlayer->IsPlaying()) {
            FMpegPlayer->Stop();
            FMpegPlayer->Close();
        }
    } catch (...) {
        // The media player is stopped all the same.
    }
    if (freePlayers)
        FMpegPlayer.reset();
    try {
        if (FMciPlayer && FMciPlayer->Mode() == TMPModes::mpPlaying) {
            FMciPlayer->Stop();
            FMciPlayer->Close();
        }
    } catch (...) {
        // Nothing more to stop.
    }
    if (freePlayers)
        FMciPlayer.reset();
    FMusicSet.CurrentFile.clear();
}

TMusicModule& SaverMusic()
{
    if (!saverMusic) {
        saverMusic = new TMusicModule(RealMusicPlayers());
        // Players and their timer are Qt objects: they go before the
        // application does.
        qAddPostRoutine(FreeSaverMusic);
    }
    return *saverMusic;
}

} // namespace vantro
