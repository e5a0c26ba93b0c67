#pragma once

#include "modules/pam/SecretText.h"

#include <QLineEdit>

namespace vantro {

// A line for a password: shown as dots, and emptied when its text is taken.
// It takes typed keys only: nothing pasted (by key, menu or middle click),
// dropped or committed by an input method gets in, so whoever stands at a
// locked screen cannot try a password that some program left in a selection
// or the clipboard.
class PasswordField : public QLineEdit
{
    Q_OBJECT

public:
    explicit PasswordField(QWidget* parent = nullptr);
    ~PasswordField() override;

    // The text typed, as a secret. The field is empty afterwards, and the
    // copies made on the way are wiped.
    SecretText TakeSecret();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace vantro
