#include "presentation/music/MusicPlayerMakers.h"

#include "presentation/music/TMPEGPlayer.h"
#include "presentation/music/TMediaPlayer.h"

namespace vantro {

MusicPlayerMakers RealMusicPlayers()
{
    MusicPlayerMakers makers;
    makers.MakeMpegPlayer = [](const TMPEGPlayerSettings& settings, std::function<void()> onPlayEnd) {
        return std::make_unique<TMPEGPlayer>(settings, std::move(onPlayEnd));
    };
    makers.MakeMciPlayer = [](std::function<void()> onNotify) {
        return std::make_unique<TMediaPlayer>(std::move(onNotify));
    };
    return makers;
}

} // namespace vantro
