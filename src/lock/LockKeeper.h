#pragma once

#include "lock/ExitRules.h"
#include "lock/InputGrab.h"
#include "lock/LockGuard.h"
#include "platform/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vantro {

class ShowProcess;

// The window of a locked run, in the process that keeps the lock: black over
// every monitor, above every other program's window, with the keyboard and
// the pointer held. The show runs in a process of its own and draws into this
// window; what it does, or how it ends, never opens the lock. Input is judged
// here by the run's exit rules, and the password alone ends the run. It is
// the application's main window: closing it ends the event loop.
class LockKeeper : public QWidget, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // The check an exit request goes through; true lets the run end.
    using PasswordCheck = std::function<bool(WindowHandle window, bool toggleCursor)>;

    LockKeeper(Platform& platform, const ExitRules& rules, PasswordCheck checkPassword);
    ~LockKeeper() override;

    // Takes the keyboard and the pointer before anything shows, trying for up
    // to wait while another program holds them. False when they were not had:
    // the run must not show a lock then.
    bool HoldInput(std::chrono::milliseconds wait);

    struct ShowCommand
    {
        QString program;
        QStringList arguments;
    };
    // Covers every monitor, keeps the window on top and starts the show (when
    // given), which gets this window's id to draw in.
    void Start(const std::optional<ShowCommand>& show);

    const InputGrab& Grab() const { return inputGrab_; }
    const LockGuard& Guard() const { return lockGuard_; }
    ShowProcess* Show() const { return show_.get(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Spans the monitors as they are now (their bounding box: black where no
    // monitor is).
    void CoverMonitors();
    void TryEnd();
    void EndRun();
    // Keys typed after the one that asks for the password and before its
    // dialog has the focus go to the dialog once it has (Qt would drop them:
    // they come to this window, which the dialog blocks).
    void ReplayHeldKeys();
    void SendToDialog(std::array<char, 32>& raw);

    Platform& platform_;
    PasswordCheck checkPassword_;
    ExitJudge judge_;
    QTimer mouseMoveTimer_;
    QTimer monitorChange_;
    std::unique_ptr<ShowProcess> show_;
    bool tryingToEnd_ = false;
    bool ended_ = false;
    // Raw key events of the display, as the X server sent them.
    std::vector<std::array<char, 32>> heldKeys_;
    // Keys sent on to the dialog that have not come back yet.
    int replaysInFlight_ = 0;
    // A key press went to Qt, which has not handed it on yet.
    bool awaitingVerdict_ = false;
    QTimer verdictWait_;
    InputGrab inputGrab_{*this};
    LockGuard lockGuard_{*this};
};

} // namespace vantro
