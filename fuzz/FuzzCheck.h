#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// The entry points every harness defines (LLVMFuzzerInitialize only where a
// harness needs a set-up), as libFuzzer and the replay driver call them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace vantro::fuzz {

// A promise of the code under test that an input broke. Aborting is what both
// libFuzzer (a crash, with the input saved) and the replay driver (a failed
// test) turn into a report.
inline void Require(bool holds, std::string_view promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken promise: %.*s\n", int(promise.size()), promise.data());
    std::abort();
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace vantro::fuzz
