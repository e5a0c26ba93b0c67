#pragma once

#include "modules/common/OwnedDialog.h"
#include "modules/common/PasswordField.h"
#include "modules/pam/PamAuthenticator.h"

#include <QTimer>

#include <chrono>

class QDialogButtonBox;
class QLabel;

namespace vantro {

// Asks the password of the user who runs the saver before the run may end.
// One attempt per dialog: OK checks what was typed; the right password closes
// it accepted. A wrong one says so and holds the next attempt back (the
// stack's own delay, kLeastRetryDelay at least) before the dialog closes
// refused; nothing ends that wait early. Cancel closes it refused at once, and
// so does kIdleTimeout without a key; the saver goes on.
//
// It stands over a locked screen: outside the window manager (no frame to drag,
// nothing to stack it under the saver), in the middle of the monitor with the
// pointer, and it goes back there when another program moves it.
class PasswordDialog : public OwnedDialog
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kIdleTimeout{30000};
    static constexpr std::chrono::milliseconds kLeastRetryDelay{2000};

    PasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner,
                   std::chrono::milliseconds idleTimeout = kIdleTimeout);

    PasswordField& Field() { return *field_; }

    // Checks the password typed; the field is empty afterwards.
    bool Check();
    // OK: checks, and closes accepted or holds the next attempt back.
    void Confirm();
    // While a refused password holds the next attempt back.
    bool Waiting() const { return waiting_; }

    // Cancel, Escape and the window's close do nothing while Waiting.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Every key typed into the dialog starts the idle time again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the dialog belongs: the middle of the monitor with the pointer.
    void Place();

    PamAuthenticator& authenticator_;
    PasswordField* field_;
    QLabel* refusedLabel_;
    QDialogButtonBox* buttons_;
    QTimer idleTimer_;
    QPoint placement_;
    bool waiting_ = false;
};

} // namespace vantro
