/*
 * Finds tones in 16-bit samples by cutting them into 50 ms windows. A window counts as loud when
 * its RMS exceeds 1000, and its pitch is estimated from zero crossings, two per cycle. Consecutive
 * loud windows whose pitch stays within 6% of the pitch of the run's first window form a run. A
 * run of at least four windows becomes a HeardTone, timed in seconds at the run's edges, with its
 * pitch measured over the run less one window at each end. SilentFrom checks quiet after a given
 * time, and Describe turns tones into text.
 */
#include "support/HeardTones.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kWindowSeconds = 0.05;
// Tones in the tests play at half of full scale or so; silence is 0.
constexpr double kLoudRms = 1000;

double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    // An empty range gives 0 instead of dividing by zero.
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

double CrossingFrequency(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, int rate)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0))
            ++crossings;
    // Half the crossings are cycles, spread over (to - from) / rate seconds. With rate 8000 and a
    // 400-sample window holding 20 crossings, 10 cycles * 8000 / 400 gives 200 Hz.
    return to > from ? crossings / 2.0 * rate / double(to - from) : 0;
}

} // namespace

std::vector<HeardTone> HeardTones(const std::vector<std::int16_t>& samples, int rate)
{
    // The window length is rounded down, for example 2205 samples at 44100 Hz.
    const auto window = std::size_t(kWindowSeconds * rate);
    std::vector<HeardTone> tones;
    // The loud windows, each with its own pitch; runs of one pitch make a tone.
    std::size_t runStart = 0;
    double runFrequency = 0;
    auto close = [&](std::size_t runEnd) {
        // The edges of a run may hold half a window of something else.
        if (runEnd >= runStart + 4 * window) {
            const double frequency = CrossingFrequency(samples, runStart + window, runEnd - window, rate);
            // Start and end are the untrimmed window edges of the run; only the frequency is
            // measured on the trimmed part.
            tones.push_back({frequency, double(runStart) / rate, double(runEnd) / rate});
        }
        runFrequency = 0;
    };
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        const bool loud = Rms(samples, at, at + window) > kLoudRms;
        const double frequency = loud ? CrossingFrequency(samples, at, at + window, rate) : 0;
        const bool samePitch =
            runFrequency > 0 && loud && std::abs(frequency - runFrequency) < 0.06 * runFrequency;
        if (samePitch)
            continue;
        // A quiet window, or a loud one of a new pitch, closes the run at this window's start. A
        // loud one then starts a new run at the same place.
        if (runFrequency > 0)
            close(at);
        if (loud) {
            runStart = at;
            runFrequency = frequency;
        }
    }
    if (runFrequency > 0)
        close(samples.size() / window * window);
    return tones;
}

bool SilentFrom(const std::vector<std::int16_t>& samples, int rate, double from)
{
    const auto window = std::size_t(kWindowSeconds * rate);
    // Windows step from the given time, rounded down to a sample, so they need not line up with
    // those of HeardTones, and a partial window at the end is not checked.
    for (auto at = std::size_t(from * rate); at + window <= samples.size(); at += window)
        if (Rms(samples, at, at + window) > kLoudRms / 10)
            return false;
    return true;
}

std::string Describe(const std::vector<HeardTone>& tones)
{
    std::string text;
    for (const HeardTone& tone : tones) {
        char line[80];
        std::snprintf(line, sizeof line, "%s%.0f Hz %.2f-%.2f s", text.empty() ? "" : ", ", tone.frequency,
                      tone.start, tone.end);
        text += line;
    }
    return text.empty() ? "silence" : text;
}
