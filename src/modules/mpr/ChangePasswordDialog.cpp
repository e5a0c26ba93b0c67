#include "modules/mpr/ChangePasswordDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vantro {

ChangePasswordDialog::ChangePasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner)
    : OwnedDialog(owner), FAuthenticator(authenticator), FCurrent(new PasswordField(this)),
      FReplacement(new PasswordField(this)), FConfirmation(new PasswordField(this)),
      FProblem(new QLabel(this))
{
    setWindowTitle(tr("Change Password"));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(tr("Current password:"), FCurrent);
    fields->addRow(tr("New password:"), FReplacement);
    fields->addRow(tr("Confirm new password:"), FConfirmation);
    layout->addLayout(fields);
    FProblem->setWordWrap(true);
    FProblem->hide();
    layout->addWidget(FProblem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePasswordDialog::OkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FCurrent->setFocus();
}

QString ChangePasswordDialog::Problem() const
{
    return FProblem->text();
}

bool ChangePasswordDialog::Submit()
{
    const SecretText current = FCurrent->TakeSecret();
    const SecretText replacement = FReplacement->TakeSecret();
    const SecretText confirmation = FConfirmation->TakeSecret();
    QString problem;
    if (!(replacement == confirmation))
        problem = tr("The new password and its confirmation do not match.");
    else if (!FAuthenticator.ChangePassword(current, replacement)) {
        problem = tr("The password was not changed.");
        if (!FAuthenticator.Message().empty())
            problem += '\n' + QString::fromStdString(FAuthenticator.Message());
    }
    FProblem->setText(problem);
    FProblem->setVisible(!problem.isEmpty());
    return problem.isEmpty();
}

void ChangePasswordDialog::OkClick()
{
    if (Submit())
        accept();
    else
        FCurrent->setFocus();
}

} // namespace vantro
