/*
 * Chains music tracks. Every player is given EndHandler, which by default calls PlayNext, so each
 * end advances the play list through SelectNext. PlayCurrentFile picks the MPEG or media player by
 * extension, makes it on first need and swallows any exception, so a failed track ends the chain.
 * StopMusic stops each player separately and may free both.
 */
#include "presentation/music/MusicModule.h"

#include "package/FileNameChecks.h"
#include "raster/Random.h"

namespace vantro {

MusicModule::MusicModule(MusicPlayerMakers makers) : makers_(std::move(makers))
{
    // Set here, before any player exists, so every player made by MakePlayer gets it.
    EndHandler = [this] { PlayNext(); };
}

MusicModule::~MusicModule()
{
    // Frees both players while the module, which their end handler calls into, still exists.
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
    // Only a list that is present is cleared.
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
    const std::string file = musicSet_.CurrentFile;
    // A missing file returns silently: no end follows, so the chain stops here.
    if (!RegularFileExists(file))
        return;
    // For example, "song.mp3" gives ".MP3" and goes to the MPEG player unless
    // Mp3ThroughMediaPlayer is set; "a.wav" always goes to the media player.
    const bool mpeg = UpperExtension(file) == ".MP3" && !Mp3ThroughMediaPlayer;
    // A reference to the member, so that the player made below is kept for later tracks.
    std::unique_ptr<TrackPlayer>& player = mpeg ? mpegPlayer_ : mediaPlayer_;
    try {
        // If making the player throws, the member stays empty and the next track tries again.
        if (!player)
            player = MakePlayer(mpeg);
        player->Play(file);
    } catch (...) {
        // Silence: no end follows a track that did not start, so the music
        // stops here.
    }
}

std::unique_ptr<TrackPlayer> MusicModule::MakePlayer(bool mpeg) const
{
    if (!mpeg)
        return makers_.MakeMediaPlayer(EndHandler);
    MpegPlayerSettings settings;
    settings.UseTimer = true;
    settings.TimerFreq = 1000;
    settings.AutoPlay = false;
    // Read only when a player is made; a changed path reaches only players made after
    // StopMusic(true).
    settings.PathToDLL = MpegDecoderPath;
    return makers_.MakeMpegPlayer(settings, EndHandler);
}

void MusicModule::StopMusic(bool freePlayers)
{
    // Each player on its own: a failing one does not keep the other playing.
    for (std::unique_ptr<TrackPlayer>* player : {&mpegPlayer_, &mediaPlayer_}) {
        try {
            if (*player && (*player)->IsPlaying())
                (*player)->Stop();
        } catch (...) {
            // Freed all the same.
        }
        // Freeing happens even when Stop threw.
        if (freePlayers)
            player->reset();
    }
    musicSet_.CurrentFile.clear();
}

} // namespace vantro
