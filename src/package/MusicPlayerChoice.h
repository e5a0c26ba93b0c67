#pragma once

namespace vantro {

// MP3 files go to the platform media player rather than the MPEG decoder.
// Set when the settings are read, before any music plays; the music reads it
// for every track.
inline bool UseMciForMp3 = false;

// Hands the music its choice of player for MP3 files (true: the platform
// media player, false: the MPEG decoder).
void HandMusicPlayerChoice(bool mediaPlayerMp3);

} // namespace vantro
