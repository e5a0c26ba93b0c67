#pragma once

#include "lock/ExitRules.h"

#include <optional>
#include <string>
#include <vector>

namespace vantro {

// What the engine and its lock keeper agree on. A locked run is handed from
// the engine to the keeper, a small program beside the password modules, in
// the same process (the engine executes it): the keeper holds the input and
// the password dialog and runs the show as a child of its own.

// The per-user lock that lets one engine run at a time; the keeper holds it
// while it keeps the lock.
inline constexpr const char* kSingleInstanceName = "tessoralscreensaverimage";

// The keeper's program, in the engine's module folder beside the password
// modules it calls.
inline constexpr const char* kLockKeeperProgram = "vantroscreen-keeper";

// The keeper's command line: kShowOption names the saver whose show runs under
// the lock, kExitRulesOption the rules (EncodeExitRules) by which input asks
// for the password.
inline constexpr const char* kShowOption = "--show";
inline constexpr const char* kExitRulesOption = "--exit-rules";

struct KeeperCommandLine
{
    std::string saver;
    ExitRules exitRules;
};

// The keeper's arguments for a run, and back; nothing for arguments that are
// not such a command line.
std::vector<std::string> KeeperArguments(const KeeperCommandLine& commandLine);
std::optional<KeeperCommandLine> ParseKeeperArguments(const std::vector<std::string>& arguments);

// The keeper starts the show with the id of its own window in this variable:
// the show draws inside that window, which the keeper keeps on top, and takes
// no input (the keeper holds it all).
inline constexpr const char* kLockWindowVariable = "VANTRO_LOCK_WINDOW";

// On Wayland no process draws in another's surface: the keeper starts the show
// with its end of a frame channel named in this variable instead, and shows
// the frames the show hands it.
inline constexpr const char* kShowFramesVariable = "VANTRO_SHOW_FRAMES";

} // namespace vantro
