#pragma once

#include <cstdint>

// What the engine and its two password modules agree on. The modules lie in
// the engine's module folder as shared libraries; the engine loads them by
// file name and looks their functions up by name, so that either can be
// missing (the check then lets the run end, the change does nothing).
namespace vantro {

// The check: shows the password dialog, owned by the given window, and
// answers non-zero only when the right password was given.
inline constexpr const char* kPasswordCheckModule = "password.so";
inline constexpr const char* kPasswordCheckFunction = "VerifyScreenSavePwd";
using VerifyScreenSavePwdFunction = int (*)(std::uint64_t window);

// The change: shows the dialog that changes the password, owned by the given
// window; provider is always kPasswordProvider, the last two arguments 0.
inline constexpr const char* kPasswordChangeModule = "mpr.so";
inline constexpr const char* kPasswordChangeFunction = "PwdChangePasswordA";
inline constexpr const char* kPasswordProvider = "SCRSAVE";
using PwdChangePasswordAFunction = std::int32_t (*)(const char* provider, std::uint64_t window,
                                                    std::uint32_t reserved1, std::uint32_t reserved2);

} // namespace vantro
