/*
 * Decides how a locked full-screen run goes on and replaces this process with the lock keeper.
 * Both steps build the keeper's path from the platform's system folder.
 */
#include "app/LockHandOver.h"

#include "lock/KeeperLaunch.h"
#include "package/RunContext.h"
#include "platform/PasswordModules.h"
#include "presentation/SaverWindowState.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace vantro {

namespace {

std::string KeeperPath(const Platform& platform)
{
    return platform.SystemFolder() + kLockKeeperProgram;
}

} // namespace

LockHandOver ChooseLockHandOver(const Platform& platform)
{
    // The keeper must be executable, not just present. Only when it cannot run does the
    // password-check module's mere existence (F_OK) tell whether a password would be asked, so a
    // check module with no runnable keeper gives KeeperMissing.
    if (::access(KeeperPath(platform).c_str(), X_OK) == 0)
        return LockHandOver::Keeper;
    const std::string check = platform.SystemFolder() + kPasswordCheckModule;
    return ::access(check.c_str(), F_OK) == 0 ? LockHandOver::KeeperMissing : LockHandOver::NoPassword;
}

int ExecuteLockKeeper(const RunContext& context, const Platform& platform)
{
    const std::string keeper = KeeperPath(platform);
    std::vector<std::string> arguments{keeper};
    for (std::string& argument : KeeperArguments({platform.ExecutablePath(), ExitRulesOf(context.settings)}))
        arguments.push_back(std::move(argument));
    // execv wants a null-terminated array of mutable C strings. These pointers point into the
    // strings of arguments, which must stay alive and unchanged until execv.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Open descriptors (the single-instance lock among them) close on exec:
    // the keeper takes the lock again as its first step.
    ::execv(keeper.c_str(), argv.data());
    // execv returns only on failure, with errno still telling why.
    std::fprintf(stderr, "vantroscreen: the screen is not locked: cannot start %s: %s\n", keeper.c_str(),
                 std::strerror(errno));
    return 1;
}

} // namespace vantro
