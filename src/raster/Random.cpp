#include "raster/Random.h"

#include <chrono>

namespace vantro {

namespace {

// SplitMix64: small, fast, and fully defined by its seed, unlike the standard
// library's distributions, whose results differ between implementations.
std::uint64_t state = 0x853C49E6748FEA9BULL;

std::uint32_t Next32()
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return std::uint32_t(z >> 32);
}

} // namespace

int Random(int n)
{
    if (n <= 0)
        return 0;
    // Scaling the 32-bit draw keeps [0, n) uniform to within n / 2^32.
    return int((std::uint64_t(Next32()) * std::uint64_t(n)) >> 32);
}

void Randomize()
{
    SetRandomSeed(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                  std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SetRandomSeed(std::uint64_t seed)
{
    state = seed;
}

} // namespace vantro
