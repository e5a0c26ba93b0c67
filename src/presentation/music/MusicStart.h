#pragma once

#include "presentation/music/MusicModule.h"

#include <cstdint>

namespace vantro {

struct RunContext;

// With a package, the catalogue position after current in a list of count
// tracks: a fresh draw in random order (the music then never ends), else the
// next one, after the last one the first again with loop and -1 (the end)
// without.
std::int32_t NextMusicIndex(std::int32_t current, std::int32_t count, bool randomMusic, bool loopMusic);

// Starts the saver's music from the run's catalogue, when its settings ask
// for music and there is some. With a package each track is chosen (and
// extracted) here, just before it plays, its place kept in the run's
// musicIndex, and every end of a track comes back here; without one, the
// files of the whole list are resolved once and handed to the module, which
// chooses for itself. context must outlive the music. Never throws.
void StartMusic(RunContext& context, MusicModule& music);

} // namespace vantro
