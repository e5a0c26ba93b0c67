/*
 * Advances a MusicPlaylist to its next track, by a random draw or in list order, and marks the end
 * with Index -1.
 */
#include "presentation/music/MusicPlaylist.h"

#include "raster/Random.h"

namespace vantro {

void SelectNext(MusicPlaylist& set)
{
    set.CurrentFile.clear();
    if (!set.Playlist || set.Playlist->empty())
        return;
    const auto count = std::int32_t(set.Playlist->size());
    if (set.RandomOrder) {
        ++set.PlayedCount;
        // With three tracks and no Loop, PlayedCount goes 0, 1, 2 over three draws, and the fourth
        // call (PlayedCount 3) gives -1.
        set.Index = set.Loop || set.PlayedCount < count ? Random(count) : -1;
    } else {
        set.Index = set.Index == -1 ? 0 : set.Index + 1;
        if (set.Index >= count)
            set.Index = set.Loop ? 0 : -1;
    }
    if (set.Index == -1)
        set.PlayedCount = -1;
    else
        set.CurrentFile = (*set.Playlist)[std::size_t(set.Index)];
}

} // namespace vantro
