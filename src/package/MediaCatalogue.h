#pragma once

#include <string>
#include <vector>

namespace vantro {

struct RunContext;

// Fills the run's settings lists Pictures, Music, Flash, Video and Web, in that
// order, from the settings sections of the same names: every key whose value
// reads as true (an integer other than 0, or anything that is no integer),
// unchanged and in file order. "(Resource) " and "(External) " keys are never
// listed; with a package their blobs are extracted into the work folder at
// once (one that cannot be, its name holding a folder part say, is skipped).
// Then each list but Music whose order setting is 2 is shuffled.
void BuildMediaCatalogue(RunContext& context);

// Puts the list in a random order, reseeding the process's generator from
// the clock first.
void ShuffleList(std::vector<std::string>& list);

} // namespace vantro
