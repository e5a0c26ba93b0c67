#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One steady tone found in a recording.
struct HeardTone
{
    double frequency; // Hz
    double start;     // seconds from the recording's start
    double end;
};

// The steady tones in a mono recording, in order: stretches of at least
// 0.15 s that are clearly louder than silence and keep one pitch. The pitch
// comes from the zero crossings, which is exact enough for pure tones.
std::vector<HeardTone> HeardTones(const std::vector<std::int16_t>& samples, int rate);

// True when nothing in the samples from `from` seconds on is louder than the
// faint rest of a sound that just stopped.
bool SilentFrom(const std::vector<std::int16_t>& samples, int rate, double from);

// "440 Hz 0.52-1.50 s, ..." for failure messages.
std::string Describe(const std::vector<HeardTone>& tones);
