#pragma once

#include "presentation/music/MciPlayback.h"
#include "presentation/music/MpegPlayback.h"

#include <functional>
#include <memory>
#include <string>

namespace vantro {

// The settings the music creates every MPEG player with.
struct TMPEGPlayerSettings
{
    bool UseTimer = true;
    // Milliseconds between the player's looks at whether the track has ended.
    int TimerFreq = 1000;
    // Play as soon as the stream is open.
    bool AutoPlay = false;
    // The decoder library to load; empty loads the system's by its name.
    std::string PathToDLL;
};

// How the music makes its players: the real ones in the saver, fakes in tests.
// The handlers are raised on the user-interface thread, never from inside a
// call into the player, so a handler may free the player that raised it.
struct MusicPlayerMakers
{
    std::function<std::unique_ptr<MpegPlayback>(const TMPEGPlayerSettings& settings,
                                                std::function<void()> onPlayEnd)>
        MakeMpegPlayer;
    std::function<std::unique_ptr<MciPlayback>(std::function<void()> onNotify)> MakeMciPlayer;
};

// TMPEGPlayer over libmpg123 and TMediaPlayer over Qt Multimedia.
MusicPlayerMakers RealMusicPlayers();

} // namespace vantro
