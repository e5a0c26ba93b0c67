#include "package/MusicPlayerChoice.h"

namespace vantro {

// The music module keeps the choice; until it exists there is nobody to tell.
void HandMusicPlayerChoice(bool /*mediaPlayerMp3*/) {}

} // namespace vantro
