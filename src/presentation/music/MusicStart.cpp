#include "presentation/music/MusicStart.h"

#include "package/PathResolver.h"
#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupState.h"
#include "raster/Random.h"

namespace vantro {

std::int32_t NextMusicIndex(std::int32_t current, std::int32_t count, bool randomMusic, bool loopMusic)
{
    if (randomMusic) {
        Randomize();
        return Random(count);
    }
    const std::int32_t next = current + 1;
    if (next >= count)
        return loopMusic ? 0 : -1;
    return next;
}

namespace {

void StartPackagedTrack(MusicModule& music)
{
    music.MpegDecoderPath = ProvideMpegDecoder();
    music.MpegEndHandler = [&music] { StartMusic(music); };
    music.MciNotifyHandler = [&music] { StartMusic(music); };
    const std::vector<std::string>& list = SaverSettings.Music;
    MusicIndex = NextMusicIndex(MusicIndex, std::int32_t(list.size()), SaverSettings.RandomMusic,
                                SaverSettings.LoopMusic);
    if (MusicIndex == -1)
        return;
    // A track that cannot be found plays nothing; no end event follows it,
    // so the music stops there.
    std::string entry = list[std::size_t(MusicIndex)];
    if (ResolveMediaEntry(entry))
        music.PlayFile(entry);
}

void StartListedTracks(MusicModule& music)
{
    std::vector<std::string>& list = SaverSettings.Music;
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!ResolveMediaEntry(list[i]))
            list.erase(list.begin() + std::ptrdiff_t(i));
    }
    music.SetPlaylist(list, SaverSettings.RandomMusic, SaverSettings.LoopMusic);
    music.PlayNext();
}

} // namespace

void StartMusic(MusicModule& music)
{
    if (!SaverSettings.PlayMusic || SaverSettings.Music.empty())
        return;
    try {
        music.StopMusic(true);
        if (PackageFound)
            StartPackagedTrack(music);
        else
            StartListedTracks(music);
    } catch (...) {
        // The show goes on without music.
    }
}

} // namespace vantro
