/*
 * A frameless, single-attempt password prompt that is checked through the authenticator. A refusal
 * sets waiting_, which disables the field and buttons and makes Confirm, reject and close do
 * nothing until a timer ends the dialog refused. An application-wide event filter restarts the
 * idle timer on each key typed into the dialog. The position is computed on show and restored
 * after any later move.
 */
#include "modules/password/PasswordDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vantro {

PasswordDialog::PasswordDialog(PamAuthenticator& authenticator, std::uint64_t owner,
                               std::chrono::milliseconds idleTimeout)
    : OwnedDialog(owner, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      authenticator_(authenticator), field_(new PasswordField(this)), refusedLabel_(new QLabel(this)),
      buttons_(OkCancelButtons())
{
    setWindowTitle(tr("Screen Saver"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(new QLabel(tr("Type your password to end the screen saver:"), frame));
    layout->addWidget(field_);
    refusedLabel_->setText(tr("That was not the password."));
    refusedLabel_->setVisible(false);
    layout->addWidget(refusedLabel_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &PasswordDialog::Confirm);
    connect(buttons_, &QDialogButtonBox::rejected, this, &PasswordDialog::reject);
    field_->setFocus();

    // Not a coarse timer: that may fire 5 % early.
    idleTimer_.setTimerType(Qt::PreciseTimer);
    idleTimer_.setSingleShot(true);
    idleTimer_.setInterval(idleTimeout);
    connect(&idleTimer_, &QTimer::timeout, this, &PasswordDialog::reject);
    idleTimer_.start();
    // The filter is installed on the whole application because keys go to the focused child
    // widget, not to the dialog; eventFilter keeps only those aimed at this window.
    qApp->installEventFilter(this);
}

bool PasswordDialog::Check()
{
    const SecretText password = field_->TakeSecret();
    return authenticator_.Authenticate(password);
}

void PasswordDialog::Confirm()
{
    // A second OK during the wait is ignored, so no further attempt reaches the stack.
    if (waiting_)
        return;
    if (Check()) {
        accept();
        return;
    }
    waiting_ = true;
    idleTimer_.stop();
    field_->setEnabled(false);
    buttons_->setEnabled(false);
    refusedLabel_->setVisible(true);
    // The stack gives its delay in microseconds: 3,000,000 becomes 3000 ms, and a stack that asks
    // for none still waits kLeastRetryDelay.
    const std::chrono::milliseconds stackDelay{authenticator_.FailDelay() / 1000};
    QTimer::singleShot(std::max(stackDelay, kLeastRetryDelay), Qt::PreciseTimer, this, [this] {
        waiting_ = false;
        done(QDialog::Rejected);
    });
}

void PasswordDialog::reject()
{
    if (!waiting_)
        QDialog::reject();
}

void PasswordDialog::closeEvent(QCloseEvent* event)
{
    if (waiting_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Keys that arrive during the wait do not restart the timer; returning false lets every event
    // go on to its receiver.
    if (event->type() == QEvent::KeyPress && !waiting_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this)
        idleTimer_.start();
    return false;
}

void PasswordDialog::showEvent(QShowEvent* event)
{
    Place();
    QDialog::showEvent(event);
    // Outside the window manager nobody else gives it the keyboard focus.
    activateWindow();
}

void PasswordDialog::Place()
{
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // adjustSize runs first so that rect() has the final size. For example, a 400×200 dialog on a
    // 1920×1080 screen at 0,0 is centred at 959,539 minus 199,99, which gives 760,440.
    adjustSize();
    placement_ = screen->geometry().center() - rect().center();
    move(placement_);
}

void PasswordDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Moved by someone else (another program can move a window outside the
    // window manager): back where it belongs.
    if (isVisible() && pos() != placement_)
        move(placement_);
}

} // namespace vantro
