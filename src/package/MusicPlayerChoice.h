#pragma once

namespace vantro {

// Hands the music its choice of player for MP3 files (true: the platform
// media player, false: the MPEG decoder). Called when the settings are read,
// before any music plays.
void HandMusicPlayerChoice(bool mediaPlayerMp3);

} // namespace vantro
