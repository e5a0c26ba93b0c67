#pragma once

#include <cstdint>

namespace vantro {

// The process's one pseudo-random generator: the picture order, the style
// draw, the track draw and the random placements of the region styles all
// draw from it, so that one seed reproduces a whole run. Main thread only.

namespace detail {

// SplitMix64: small, fast, and fully defined by its seed, unlike the standard
// library's distributions, whose results differ between implementations.
// Inline, because the speckle and shred styles draw tens of thousands of
// numbers per frame.
inline std::uint64_t randomState = 0x853C49E6748FEA9BULL;

inline std::uint32_t NextRandom32()
{
    std::uint64_t z = (randomState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return std::uint32_t(z >> 32);
}

} // namespace detail

// A uniform integer in [0, n); 0 when n is 0 (or negative).
inline int Random(int n)
{
    if (n <= 0)
        return 0;
    // Scaling the 32-bit draw keeps [0, n) uniform to within n / 2^32.
    return int((std::uint64_t(detail::NextRandom32()) * std::uint64_t(n)) >> 32);
}

// Reseeds the generator from the clock.
void Randomize();

// Reseeds the generator with a fixed seed: the same seed gives the same
// sequence on every machine.
void SetRandomSeed(std::uint64_t seed);

} // namespace vantro
