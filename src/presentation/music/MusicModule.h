#pragma once

#include "presentation/music/MusicPlayerMakers.h"
#include "presentation/music/MusicPlaylist.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantro {

// Plays music files one after another: MP3 files through the MPEG player,
// every other file (and MP3 files too with Mp3ThroughMediaPlayer) through the media
// player. Players are made on the first track that needs them and kept until
// StopMusic frees them. Everything runs on the user-interface thread, and no
// player error ever leaves the module: a track that fails is silence.
class MusicModule
{
public:
    explicit MusicModule(MusicPlayerMakers makers);
    ~MusicModule();
    MusicModule(const MusicModule&) = delete;
    MusicModule& operator=(const MusicModule&) = delete;

    // Takes a copy of the list and the two flags, reseeds the process's
    // generator and starts from before the first track.
    void SetPlaylist(const std::vector<std::string>& list, bool randomOrder, bool loop);
    // Plays that one file; the play list is emptied, so nothing follows it
    // from here.
    void PlayFile(const std::string& fileName);
    // Plays the next track that SelectNext chooses, if any.
    void PlayNext();
    // Stops both players and, with freePlayers, frees them.
    void StopMusic(bool freePlayers);

    // Given to every new player as its end of a track; PlayNext unless
    // changed.
    std::function<void()> EndHandler;
    // The decoder library that new MPEG players load; empty for the system's.
    std::string MpegDecoderPath;
    // MP3 files go to the media player rather than the MPEG decoder (the
    // saver's MediaPlayerMp3 setting).
    bool Mp3ThroughMediaPlayer = false;

    const MusicPlaylist& MusicSet() const { return musicSet_; }
    bool HasMpegPlayer() const { return mpegPlayer_ != nullptr; }
    bool HasMediaPlayer() const { return mediaPlayer_ != nullptr; }

private:
    void PlayCurrentFile();
    std::unique_ptr<TrackPlayer> MakePlayer(bool mpeg) const;

    const MusicPlayerMakers makers_;
    MusicPlaylist musicSet_;
    std::unique_ptr<TrackPlayer> mpegPlayer_;
    std::unique_ptr<TrackPlayer> mediaPlayer_;
};

} // namespace vantro
