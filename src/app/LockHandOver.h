#pragma once

#include "platform/Platform.h"

namespace vantro {

struct RunContext;

// What a full-screen run with the password in force becomes.
enum class LockHandOver {
    Keeper,       // the lock keeper in the module folder takes it over
    NoPassword,   // no module asks the password: any exit request ends the run
    KeeperMissing // the password would be asked, but nothing could hold the lock
};

LockHandOver ChooseLockHandOver(const Platform& platform);

// Turns this process into the lock keeper for the run's saver (it keeps the
// process, and the keeper runs the show). Returns only when that failed, after
// saying why on standard error: the run's exit status.
int ExecuteLockKeeper(const RunContext& context, const Platform& platform);

} // namespace vantro
