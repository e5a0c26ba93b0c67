#pragma once

#include <cstdint>

// What a stand-in password module saw on its last call. The test loads the
// module itself as well, so the module stays in memory after the engine has
// unloaded it and the test can read this record.
struct FakeModuleCall
{
    int count;
    std::uint64_t window;
    char provider[16];
    std::uint32_t reserved1;
    std::uint32_t reserved2;
};

inline constexpr const char* kFakeModuleCallName = "FakeModuleLastCall";
