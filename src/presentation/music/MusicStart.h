#pragma once

#include "presentation/music/MusicModule.h"

#include <cstdint>

namespace vantro {

// With a package: the position of the current track in the catalogue's music
// list; -1 at process start and never reset, so a second show of the saver
// window goes on where the first one stopped.
inline std::int32_t MusicIndex = -1;

// With a package, the catalogue position after current in a list of count
// tracks: a fresh draw in random order (the music then never ends), else the
// next one, after the last one the first again with loop and -1 (the end)
// without.
std::int32_t NextMusicIndex(std::int32_t current, std::int32_t count, bool randomMusic, bool loopMusic);

// Starts the saver's music from the catalogue, when the settings ask for
// music and there is some. With a package each track is chosen (and
// extracted) here, just before it plays, and every end of a track comes back
// here; without one, the whole list is resolved once and handed to the
// module, which chooses for itself. Never throws.
void StartMusic(MusicModule& music);

} // namespace vantro
