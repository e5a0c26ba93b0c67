#pragma once

#include "modules/common/OwnedDialog.h"
#include "modules/common/PasswordField.h"
#include "modules/pam/PamAuthenticator.h"

class QLabel;

namespace vantro {

// Changes the password of the user who runs it: the current password, the
// new one twice. It stays open until the change is made or cancelled, and
// says why a change was refused.
class ChangePasswordDialog : public OwnedDialog
{
    Q_OBJECT

public:
    ChangePasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner);

    PasswordField& Current() { return *current_; }
    PasswordField& Replacement() { return *replacement_; }
    PasswordField& Confirmation() { return *confirmation_; }
    // Why the last attempt was refused; empty after a success.
    QString Problem() const;

    // Makes the change with what was typed; the fields are empty afterwards.
    bool Submit();

private:
    void Confirm();

    PamAuthenticator& authenticator_;
    PasswordField* current_;
    PasswordField* replacement_;
    PasswordField* confirmation_;
    QLabel* problem_;
};

} // namespace vantro
