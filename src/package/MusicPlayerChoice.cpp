/*
 * Stores the MP3 player choice in the shared flag music playback reads.
 */
#include "package/MusicPlayerChoice.h"

namespace vantro {

void HandMusicPlayerChoice(bool mediaPlayerMp3)
{
    UseMciForMp3 = mediaPlayerMp3;
}

} // namespace vantro
