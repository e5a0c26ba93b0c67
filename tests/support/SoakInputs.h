#pragma once

#include <cstdlib>
#include <iterator>
#include <random>

// Inputs of the random-transition soaks: their length and seed come from the
// environment for long runs by hand; pictures take sizes that break naive
// geometry.
namespace vantro::test {

inline unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

struct PictureSize
{
    int w, h;
};

// One picture in three has one of the sizes that break naive geometry (a
// single pixel, a single row or column, no middle to speak of); the rest are
// small random sizes, so that a long run stays quick.
inline PictureSize RandomPictureSize(std::mt19937& rng)
{
    constexpr PictureSize kEdgeSizes[] = {{1, 1}, {1, 2000}, {2000, 1}, {3, 3}, {2, 1}, {1, 2}};
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    if (uniform(0, 2) == 0)
        return kEdgeSizes[std::size_t(uniform(0, int(std::size(kEdgeSizes)) - 1))];
    return {uniform(1, 160), uniform(1, 120)};
}

} // namespace vantro::test
