#include "presentation/music/MusicPlayerMakers.h"

#include "presentation/music/MediaPlayer.h"
#include "presentation/music/MpegPlayer.h"

namespace vantro {

MusicPlayerMakers RealMusicPlayers()
{
    MusicPlayerMakers makers;
    makers.MakeMpegPlayer = [](const MpegPlayerSettings& settings, std::function<void()> onPlayEnd) {
        return std::make_unique<MpegPlayer>(settings, std::move(onPlayEnd));
    };
    makers.MakeMciPlayer = [](std::function<void()> onNotify) {
        return std::make_unique<MediaPlayer>(std::move(onNotify));
    };
    return makers;
}

} // namespace vantro
