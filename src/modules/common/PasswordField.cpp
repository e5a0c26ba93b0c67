#include "modules/common/PasswordField.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <string.h>

namespace vantro {

PasswordField::PasswordField(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    // The text never goes to the clipboard or the input method's memory, and
    // nothing comes from them.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
}

PasswordField::~PasswordField()
{
    // What was typed and not taken goes with the field, wiped.
    TakeSecret();
}

bool PasswordField::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the selection.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            break;
        [[fallthrough]];
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
        event->ignore();
        return true;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void PasswordField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

SecretText PasswordField::TakeSecret()
{
    QString text = this->text();
    // setText (unlike clear) also drops the field's undo history, which holds
    // the typed characters; afterwards `text` is the last holder of the
    // field's buffer and can be wiped in place.
    setText(QString());
    QByteArray utf8 = text.toUtf8();
    SecretText secret(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    ::explicit_bzero(utf8.data(), static_cast<std::size_t>(utf8.size()));
    if (!text.isEmpty())
        ::explicit_bzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    return secret;
}

} // namespace vantro
