// The password change module: the engine loads it for "/a ID" and calls this
// one function with the window that asked for the change as owner.
#include "modules/mpr/ChangePasswordDialog.h"

#include <QApplication>

#include <cstdint>

namespace {

// The answers, as the display settings know them.
constexpr std::int32_t kChanged = 0;
constexpr std::int32_t kNotChanged = 1;
constexpr std::int32_t kCancelled = 1223;

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t
PwdChangePasswordA(const char* /*provider*/, std::uint64_t window, std::uint32_t, std::uint32_t)
{
    if (qApp == nullptr)
        return kNotChanged;
    try {
        vantro::PamAuthenticator authenticator(vantro::kPamService);
        vantro::ChangePasswordDialog dialog(authenticator, window);
        return dialog.exec() == QDialog::Accepted ? kChanged : kCancelled;
    } catch (...) {
        return kNotChanged;
    }
}
