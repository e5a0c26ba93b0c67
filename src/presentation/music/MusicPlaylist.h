#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantro {

// The music module's own play list and where it stands in it.
struct MusicPlaylist
{
    // The module's copy of the track paths; made on first use.
    std::optional<std::vector<std::string>> Playlist;
    bool RandomOrder = false;
    // Start again after the last track.
    bool Loop = false;
    // The track being played; empty when none.
    std::string CurrentFile;
    // Position of CurrentFile in Playlist; -1 for none.
    std::int32_t Index = -1;
    // Tracks drawn so far in random order; -1 at the start.
    std::int32_t PlayedCount = -1;
};

// Chooses the next track into CurrentFile, which stays empty when the music
// has come to its end. In random order every track is a fresh draw (repeats
// and all); without Loop there are as many draws as tracks. In list order the
// tracks follow each other, and without Loop the last one is the end.
void SelectNext(MusicPlaylist& set);

} // namespace vantro
