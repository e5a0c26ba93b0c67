#pragma once

#include <cstdint>

namespace vantro {

// The process's one pseudo-random generator: the picture order, the style
// draw, the track draw and the random placements of the region styles all
// draw from it, so that one seed reproduces a whole run. Main thread only.

// A uniform integer in [0, n); 0 when n is 0 (or negative).
int Random(int n);

// Reseeds the generator from the clock.
void Randomize();

// Reseeds the generator with a fixed seed: the same seed gives the same
// sequence on every machine.
void SetRandomSeed(std::uint64_t seed);

} // namespace vantro
