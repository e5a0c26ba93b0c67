#pragma once

namespace vantro {

// Keeps Qt's messages that nobody at the screen can act on off standard
// error: a runtime folder Qt had to choose itself, and a sound server that is
// not there (the show goes on, its music silent). Every other message goes on
// to the handler that was in place before.
void InstallQtMessageFilter();

} // namespace vantro
