/*
 * Builds the makers the running saver uses, each lambda making a fresh player and handing it its
 * end-of-track handler.
 */
#include "presentation/music/MusicPlayerMakers.h"

#include "presentation/music/MediaPlayer.h"
#include "presentation/music/MpegPlayer.h"

namespace vantro {

MusicPlayerMakers RealMusicPlayers()
{
    MusicPlayerMakers makers;
    // onEnd is moved on into the new player's constructor.
    makers.MakeMpegPlayer = [](const MpegPlayerSettings& settings, std::function<void()> onEnd) {
        return std::make_unique<MpegPlayer>(settings, std::move(onEnd));
    };
    makers.MakeMediaPlayer = [](std::function<void()> onEnd) {
        return std::make_unique<MediaPlayer>(std::move(onEnd));
    };
    return makers;
}

} // namespace vantro
