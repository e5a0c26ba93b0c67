// The password check module: the engine loads it when a run may only end
// through the password, and calls this one function.
#include "modules/password/PasswordDialog.h"

#include <QApplication>

#include <cstdint>

extern "C" __attribute__((visibility("default"))) int VerifyScreenSavePwd(std::uint64_t window)
{
    // Without an application there is no dialog to ask with, and nothing
    // unasked may let the run end.
    if (qApp == nullptr)
        return 0;
    try {
        vantro::PamAuthenticator authenticator(vantro::kPamService);
        vantro::PasswordDialog dialog(authenticator, window);
        return dialog.exec() == QDialog::Accepted ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
