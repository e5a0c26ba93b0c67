/*
 * Seeds the state that Random.h's generator advances; Randomize mixes wall-clock and steady-clock
 * counts by exclusive-or.
 */
#include "raster/Random.h"

#include <chrono>

namespace vantro {

void Randomize()
{
    SetRandomSeed(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) ^
                  std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SetRandomSeed(std::uint64_t seed)
{
    detail::randomState = seed;
}

} // namespace vantro
