#pragma once

#include "presentation/music/MciPlayback.h"
#include "presentation/music/MpegPlayback.h"
#include "presentation/music/MpegPlayerSettings.h"

#include <functional>
#include <memory>
#include <string>

namespace vantro {

// How the music makes its players: the real ones in the saver, fakes in tests.
// The handlers are raised on the user-interface thread, never from inside a
// call into the player, so a handler may free the player that raised it.
struct MusicPlayerMakers
{
    std::function<std::unique_ptr<MpegPlayback>(const MpegPlayerSettings& settings,
                                                std::function<void()> onPlayEnd)>
        MakeMpegPlayer;
    std::function<std::unique_ptr<MciPlayback>(std::function<void()> onNotify)> MakeMciPlayer;
};

// MpegPlayer over libmpg123 and MediaPlayer over Qt Multimedia.
MusicPlayerMakers RealMusicPlayers();

} // namespace vantro
