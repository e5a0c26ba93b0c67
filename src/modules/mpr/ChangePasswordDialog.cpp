/*
 * Lays out three password fields, a hidden problem label and OK and Cancel. OK runs Submit, which
 * takes all three secrets and compares the new one with its confirmation; only when they match
 * does it ask the authenticator to make the change. A refusal shows its reason and keeps the
 * dialog open, with the focus back on the current password. A success accepts the dialog.
 */
#include "modules/mpr/ChangePasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantro {

ChangePasswordDialog::ChangePasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner)
    : OwnedDialog(owner), authenticator_(authenticator), current_(new PasswordField(this)),
      replacement_(new PasswordField(this)), confirmation_(new PasswordField(this)),
      problem_(new QLabel(this))
{
    setWindowTitle(tr("Change Password"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Current password:"), current_);
    fields->addRow(tr("New password:"), replacement_);
    fields->addRow(tr("Confirm new password:"), confirmation_);
    layout->addLayout(fields);
    problem_->setWordWrap(true);
    problem_->hide();
    layout->addWidget(problem_);
    QDialogButtonBox* buttons = OkCancelButtons();
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePasswordDialog::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    current_->setFocus();
}

QString ChangePasswordDialog::Problem() const
{
    return problem_->text();
}

bool ChangePasswordDialog::Submit()
{
    // All three fields are emptied here, before any check, so a refused attempt leaves nothing
    // typed behind and must be typed again in full.
    const SecretText current = current_->TakeSecret();
    const SecretText replacement = replacement_->TakeSecret();
    const SecretText confirmation = confirmation_->TakeSecret();
    QString problem;
    if (!(replacement == confirmation))
        problem = tr("The new password and its confirmation do not match.");
    else if (!authenticator_.ChangePassword(current, replacement)) {
        problem = tr("The password was not changed.");
        // The stack's own error lines, such as a new password that is too short, follow the
        // general refusal on a new line.
        if (!authenticator_.Message().empty())
            problem += '\n' + QString::fromStdString(authenticator_.Message());
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    return problem.isEmpty();
}

void ChangePasswordDialog::Confirm()
{
    if (Submit())
        accept();
    else
        current_->setFocus();
}

} // namespace vantro
