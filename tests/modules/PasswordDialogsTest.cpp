// The two password dialogs, driven without showing them, against the test
// stacks of this build tree.
#include "modules/mpr/ChangePasswordDialog.h"
#include "modules/password/PasswordDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>

namespace vantro {
namespace {

TEST(PasswordDialog, ChecksWhatWasTypedAndKeepsNothing)
{
    struct Case
    {
        const char* service;
        const char* typed;
        bool accepted;
    };
    // The permit stack accepts an empty field, so refusing empty input is left to the stack.
    const Case cases[] = {
        {"vantroscreen-exact", "correct horse", true},
        {"vantroscreen-exact", "wrong horse", false},
        {"vantroscreen-permit", "", true},
        {"vantroscreen-deny", "correct horse", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " / " + c.typed);
        PamAuthenticator authenticator(c.service);
        PasswordDialog dialog(authenticator, 0);
        dialog.Field().setText(c.typed);
        EXPECT_EQ(dialog.Check(), c.accepted);
        EXPECT_TRUE(dialog.Field().text().isEmpty());
        EXPECT_EQ(dialog.Field().echoMode(), QLineEdit::Password);
    }
}

TEST(PasswordDialog, BelongsToTheSaverWindowItIsGiven)
{
    QWidget saver;
    // winId makes Qt create the native window first, so the id handed to the dialog names a real
    // window.
    saver.winId();
    PamAuthenticator authenticator("vantroscreen-deny");
    PasswordDialog dialog(authenticator, static_cast<std::uint64_t>(saver.winId()));
    // The dialog finds its parent from the native id, yet stays a top-level window of its own.
    EXPECT_EQ(dialog.parentWidget(), &saver);
    EXPECT_TRUE(dialog.isWindow());
}

// Runs the event loop until the dialog has closed or the time is up.
bool ClosesWithin(QDialog& dialog, std::chrono::milliseconds time)
{
    QElapsedTimer clock;
    clock.start();
    // Events are processed in slices of at most 20 ms so the dialog's timers can fire. Returns
    // true as soon as the dialog is hidden, false if it is still shown when the time runs out.
    while (dialog.isVisible() && clock.elapsed() < time.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return !dialog.isVisible();
}

TEST(PasswordDialog, AWrongPasswordHoldsTheNextAttemptBackAsLongAsTheStackAsksTwoSecondsAtLeast)
{
    struct Case
    {
        const char* service;
        bool stackWaitsLonger;
    };
    // The deny stack asks for no delay, so only the dialog's floor applies; the slow stack asks
    // for 3–9 s, above the floor.
    for (const Case c : {Case{"vantroscreen-deny", false}, Case{"vantroscreen-slow", true}}) {
        SCOPED_TRACE(c.service);
        PamAuthenticator authenticator(c.service);
        PasswordDialog dialog(authenticator, 0);
        dialog.show();
        dialog.Field().setText("wrong horse");
        QElapsedTimer sinceRefusal;
        sinceRefusal.start();
        dialog.Confirm();
        // PAM draws the slow stack's wait at random, so the dialog is held to the wait this refusal reported.
        const std::chrono::milliseconds least = std::max(
            std::chrono::milliseconds(authenticator.FailDelay() / 1000), PasswordDialog::kLeastRetryDelay);
        EXPECT_EQ(least > PasswordDialog::kLeastRetryDelay, c.stackWaitsLonger);
        EXPECT_TRUE(dialog.Waiting());
        EXPECT_FALSE(dialog.Field().isEnabled());
        // Nothing cuts the wait short: not Cancel, not closing the window.
        dialog.reject();
        dialog.close();
        // Still visible after reject and close: both are ignored while the wait runs.
        EXPECT_TRUE(dialog.isVisible());
        // The extra 4 s leave room for the event loop. The elapsed check then proves the dialog
        // did not close before the wait was over.
        ASSERT_TRUE(ClosesWithin(dialog, least + std::chrono::seconds(4)));
        EXPECT_GE(sinceRefusal.elapsed(), least.count());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST(PasswordDialog, ClosesByItselfWhenNoKeyComesForTheIdleTime)
{
    PamAuthenticator authenticator("vantroscreen-deny");
    // The idle time is 400 ms.
    PasswordDialog dialog(authenticator, 0, std::chrono::milliseconds(400));
    dialog.show();
    // Each key starts the idle time again.
    for (int i = 0; i < 4; ++i) {
        // Each round waits 250 ms, less than the idle time, and then sends a key. Four rounds span
        // about one second without the dialog closing, because each key restarts the idle time.
        EXPECT_FALSE(ClosesWithin(dialog, std::chrono::milliseconds(250)));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QCoreApplication::sendEvent(&dialog.Field(), &key);
    }
    EXPECT_TRUE(ClosesWithin(dialog, std::chrono::seconds(3)));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

void Type(QWidget& field, const QString& text)
{
    for (const QChar character : text) {
        // The key code is 0 and only the text is set, as for a character with no key code of its
        // own. No release is sent.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&field, &key);
    }
}

void Key(QWidget& field, int key, Qt::KeyboardModifiers modifiers)
{
    // Press and release carry a key code and modifiers but no text, the form that shortcut keys
    // take.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&field, &release);
}

void MiddleClick(QWidget& field)
{
    const QPointF inside = QRectF(field.rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports the middle button as held and the release reports no button held,
        // matching a real click.
        QMouseEvent click(type, inside, field.mapToGlobal(inside), Qt::MiddleButton,
                          type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &click);
    }
}

void Drop(QWidget& field, const QString& text)
{
    // The mime data lives on the stack and outlives both sendEvent calls, which deliver the events
    // synchronously.
    QMimeData data;
    data.setText(text);
    const QPoint inside = field.rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &enter);
    QDropEvent drop(QPointF(inside), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &drop);
}

// Pastes with whatever menu the field opens.
void PasteFromContextMenu(QWidget& field)
{
    // If the field opens no popup, nothing is pasted and nothing is closed. Closing the menu keeps
    // a popup from leaking into the next attempt.
    QContextMenuEvent request(QContextMenuEvent::Mouse, field.rect().center());
    QCoreApplication::sendEvent(&field, &request);
    if (QWidget* menu = QApplication::activePopupWidget()) {
        for (QAction* action : menu->actions())
            if (action->text().contains("Paste"))
                action->trigger();
        menu->close();
    }
}

void CommitFromInputMethod(QWidget& field, const QString& text)
{
    // A commit string inserts text without any key event, so it has to be refused separately.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(&field, &commit);
}

TEST(PasswordField, TakesTypedKeysButNothingPastedDroppedOrCommitted)
{
    const QString password = "correct horse";
    // Both the clipboard and the selection hold the password, so any path that pastes would fill
    // the field with it.
    QClipboard& clipboard = *QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection})
        clipboard.setText(password, mode);
    struct Attempt
    {
        const char* how;
        std::function<void(PasswordField&)> make;
    };
    const Attempt attempts[] = {
        {"Ctrl+V", [](PasswordField& f) { Key(f, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](PasswordField& f) { Key(f, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the Paste key", [](PasswordField& f) { Key(f, Qt::Key_Paste, Qt::NoModifier); }},
        {"middle click", [](PasswordField& f) { MiddleClick(f); }},
        {"drop", [&](PasswordField& f) { Drop(f, password); }},
        {"context menu", [](PasswordField& f) { PasteFromContextMenu(f); }},
        {"input method", [&](PasswordField& f) { CommitFromInputMethod(f, password); }},
    };
    PamAuthenticator authenticator("vantroscreen-exact");
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.how);
        // Each attempt gets fresh dialogs, so text left over from one attempt cannot affect the
        // next.
        PasswordDialog dialog(authenticator, 0);
        ChangePasswordDialog change(authenticator, 0);
        dialog.show();
        // The same attempt is made on the unlock field and on the change dialog's current-password
        // field; both must stay empty.
        for (PasswordField* field : {&dialog.Field(), &change.Current()}) {
            attempt.make(*field);
            EXPECT_TRUE(field->text().isEmpty()) << "took " << field->text().size() << " characters";
        }
        // Check fails on the exact stack, proving nothing reached the field unseen. No popup may
        // remain open afterwards.
        EXPECT_FALSE(dialog.Check());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // Typed, the same password is taken, and so are letters a keyboard types
    // beyond ASCII.
    PasswordDialog dialog(authenticator, 0);
    Type(dialog.Field(), password);
    EXPECT_TRUE(dialog.Check());
    // Check has already emptied the field, so the comparison below sees only these four letters.
    Type(dialog.Field(), QString::fromUtf8("ßéжя"));
    EXPECT_EQ(dialog.Field().text(), QString::fromUtf8("ßéжя"));
}

TEST(ChangePasswordDialog, ChangesOnlyWithTheNewPasswordTypedTheSameTwice)
{
    struct Case
    {
        const char* service;
        const char* current;
        const char* replacement;
        const char* confirmation;
        bool changed;
    };
    const Case cases[] = {
        {"vantroscreen-permit", "old", "new horse", "new horse", true},
        // The stack would take anything: the mismatch alone refuses it.
        {"vantroscreen-permit", "old", "new horse", "new horsE", false},
        {"vantroscreen-exact", "correct horse", "new horse", "new horse", true},
        {"vantroscreen-exact", "wrong horse", "new horse", "new horse", false},
        {"vantroscreen-deny", "old", "new horse", "new horse", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " / " + c.current + " / " + c.replacement + " / " +
                     c.confirmation);
        PamAuthenticator authenticator(c.service);
        ChangePasswordDialog dialog(authenticator, 0);
        dialog.Current().setText(c.current);
        dialog.Replacement().setText(c.replacement);
        dialog.Confirmation().setText(c.confirmation);
        EXPECT_EQ(dialog.Submit(), c.changed);
        // Problem holds a message exactly when the change fails, whether the stack or the mismatch
        // refused it.
        EXPECT_EQ(dialog.Problem().isEmpty(), c.changed);
        // All three fields are emptied in every case, accepted or not.
        for (PasswordField* field : {&dialog.Current(), &dialog.Replacement(), &dialog.Confirmation()})
            EXPECT_TRUE(field->text().isEmpty());
    }
}

} // namespace
} // namespace vantro
