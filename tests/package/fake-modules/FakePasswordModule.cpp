// A stand-in for the password modules: answers FAKE_ANSWER and records the
// call. Built without the two functions (FAKE_EXPORTS 0) it is a module that
// loads but offers nothing.
#include "FakeModuleCall.h"

#include <cstring>

extern "C" {

__attribute__((visibility("default"))) FakeModuleCall FakeModuleLastCall = {};

#if FAKE_EXPORTS
__attribute__((visibility("default"))) int VerifyScreenSavePwd(std::uint64_t window)
{
    ++FakeModuleLastCall.count;
    FakeModuleLastCall.window = window;
    return FAKE_ANSWER;
}

__attribute__((visibility("default"))) std::int32_t PwdChangePasswordA(const char* provider,
                                                                       std::uint64_t window,
                                                                       std::uint32_t reserved1,
                                                                       std::uint32_t reserved2)
{
    ++FakeModuleLastCall.count;
    std::strncpy(FakeModuleLastCall.provider, provider, sizeof FakeModuleLastCall.provider - 1);
    FakeModuleLastCall.window = window;
    FakeModuleLastCall.reserved1 = reserved1;
    FakeModuleLastCall.reserved2 = reserved2;
    return FAKE_ANSWER;
}
#endif
}
