#pragma once

#include "presentation/music/MpegPlayerSettings.h"
#include "presentation/music/TrackPlayer.h"

#include <functional>
#include <memory>

namespace vantro {

// How the music makes its players, each with its handler of the end of a
// track: the real ones in the saver, fakes in tests.
struct MusicPlayerMakers
{
    std::function<std::unique_ptr<TrackPlayer>(const MpegPlayerSettings& settings,
                                               std::function<void()> onEnd)>
        MakeMpegPlayer;
    std::function<std::unique_ptr<TrackPlayer>(std::function<void()> onEnd)> MakeMediaPlayer;
};

// MpegPlayer over libmpg123 and MediaPlayer over Qt Multimedia.
MusicPlayerMakers RealMusicPlayers();

} // namespace vantro
