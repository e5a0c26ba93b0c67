#include "modules/password/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vantro {

PasswordDialog::PasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner)
    : OwnedDialog(owner), authenticator_(authenticator), field_(new PasswordField(this))
{
    setWindowTitle(tr("Screen Saver"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Type your password to end the screen saver:"), this));
    layout->addWidget(field_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    field_->setFocus();
}

bool PasswordDialog::Check()
{
    const SecretText password = field_->TakeSecret();
    return authenticator_.Authenticate(password);
}

void PasswordDialog::Confirm()
{
    if (Check())
        accept();
    else
        reject();
}

} // namespace vantro
