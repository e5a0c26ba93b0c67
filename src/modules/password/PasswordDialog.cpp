#include "modules/password/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vantro {

PasswordDialog::PasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner)
    : OwnedDialog(owner), FAuthenticator(authenticator), FField(new PasswordField(this))
{
    setWindowTitle(tr("Screen Saver"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Type your password to end the screen saver:"), this));
    layout->addWidget(FField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::OkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FField->setFocus();
}

bool PasswordDialog::Check()
{
    const SecretText password = FField->TakeSecret();
    return FAuthenticator.Authenticate(password);
}

void PasswordDialog::OkClick()
{
    if (Check())
        accept();
    else
        reject();
}

} // namespace vantro
