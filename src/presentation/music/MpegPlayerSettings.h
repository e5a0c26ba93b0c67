#pragma once

#include <string>

namespace vantro {

// The settings the music creates every MPEG player with.
struct MpegPlayerSettings
{
    bool UseTimer = true;
    // Milliseconds between the player's looks at whether the track has ended.
    int TimerFreq = 1000;
    // Play as soon as the stream is open.
    bool AutoPlay = false;
    // The decoder library to load; empty loads the system's by its name.
    std::string PathToDLL;
};

} // namespace vantro
