#pragma once

#include "modules/pam/SecretText.h"

#include <QLineEdit>

namespace vantro {

// A line for a password: shown as dots, and emptied when its text is taken.
class PasswordField : public QLineEdit
{
    Q_OBJECT

public:
    explicit PasswordField(QWidget* parent = nullptr);
    ~PasswordField() override;

    // The text typed, as a secret. The field is empty afterwards, and the
    // copies made on the way are wiped.
    SecretText TakeSecret();
};

} // namespace vantro
