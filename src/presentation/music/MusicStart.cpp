/*
 * Starts and continues the saver's music from the run's settings. StartMusic stops what plays and
 * then takes one of two paths. With a package it picks one track at a time through NextMusicIndex
 * and comes back through the module's EndHandler after each track. Without one it resolves the
 * whole list up front and leaves the choosing to the module's playlist.
 */
#include "presentation/music/MusicStart.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "raster/Random.h"

namespace vantro {

std::int32_t NextMusicIndex(std::int32_t current, std::int32_t count, bool randomMusic, bool loopMusic)
{
    if (randomMusic) {
        // Reseeds before every draw; this branch never returns -1, so packaged music in random
        // order has no end.
        Randomize();
        return Random(count);
    }
    const std::int32_t next = current + 1;
    // With count 3, current -1 gives 0, and current 2 gives 0 with loop or -1 without.
    if (next >= count)
        return loopMusic ? 0 : -1;
    return next;
}

namespace {

void StartPackagedTrack(RunContext& context, MusicModule& music)
{
    const SettingsRecord& settings = context.settings;
    music.MpegDecoderPath = ProvideMpegDecoder(context);
    // Captures context and music by reference, so both must outlive the music; each track end runs
    // StartMusic again, which stops, chooses and plays.
    music.EndHandler = [&context, &music] { StartMusic(context, music); };
    const std::vector<std::string>& list = settings.Music;
    std::int32_t& index = context.musicIndex;
    index = NextMusicIndex(index, std::int32_t(list.size()), settings.RandomMusic, settings.LoopMusic);
    if (index == -1)
        return;
    // A track that cannot be found plays nothing; no end event follows it,
    // so the music stops there.
    if (const std::optional<std::string> file = ResolveMediaEntry(context, list[std::size_t(index)]))
        music.PlayFile(*file);
}

void StartListedTracks(const RunContext& context, MusicModule& music)
{
    std::vector<std::string> files;
    for (const std::string& entry : context.settings.Music) {
        // Entries that do not resolve are dropped, so positions in the module's list can differ
        // from the catalogue's.
        if (std::optional<std::string> file = ResolveMediaEntry(context, entry))
            files.push_back(std::move(*file));
    }
    music.SetPlaylist(files, context.settings.RandomMusic, context.settings.LoopMusic);
    music.PlayNext();
}

} // namespace

void StartMusic(RunContext& context, MusicModule& music)
{
    const SettingsRecord& settings = context.settings;
    // Returning here leaves any music already playing untouched.
    if (!settings.PlayMusic || settings.Music.empty())
        return;
    try {
        music.StopMusic(true);
        music.Mp3ThroughMediaPlayer = settings.MediaPlayerMp3;
        if (context.packageFound)
            StartPackagedTrack(context, music);
        else
            StartListedTracks(context, music);
    } catch (...) {
        // The show goes on without music.
    }
}

} // namespace vantro
