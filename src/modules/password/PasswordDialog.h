#pragma once

#include "modules/common/OwnedDialog.h"
#include "modules/common/PasswordField.h"
#include "modules/pam/PamAuthenticator.h"

namespace vantro {

// Asks the password of the user who runs the saver before the run may end.
// One attempt per dialog: OK checks what was typed and closes, accepted only
// when the stack took it; a wrong password or Cancel closes it refused, and
// the saver goes on until the next attempt.
class PasswordDialog : public OwnedDialog
{
    Q_OBJECT

public:
    PasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner);

    PasswordField& Field() { return *field_; }

    // Checks the password typed; the field is empty afterwards.
    bool Check();

private:
    void Confirm();

    PamAuthenticator& authenticator_;
    PasswordField* field_;
};

} // namespace vantro
