#pragma once

#include "lock/ExitRules.h"
#include "waylandlock/ShowFrames.h"
#include "waylandlock/WaylandLockKind.h"
#include "waylandshow/OutputScreens.h"
#include "waylandshow/ScreenComposer.h"
#include "waylandshow/WaylandPresenter.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantro {

class ShowProcess;

namespace wayland {
class SessionLock;
class WaylandDisplay;
} // namespace wayland

// A locked run on a Wayland session, in the process that keeps the lock. It
// holds the session before anything shows (a session lock the compositor
// confirmed, or overlays on every output with every other client's input
// inhibited), shows the frames of the show, which runs in a process of its
// own, judges the seat's input by the run's exit rules, and ends only through
// the password, whose dialog it draws in its own surfaces.
class WaylandLockKeeper : public QObject
{
    Q_OBJECT

public:
    // The check an exit request goes through; true lets the run end.
    using PasswordCheck = std::function<bool()>;

    // The display must be connected and outlive the keeper; Qt paints on the
    // screens given (one per output, see UseOffscreenScreens).
    WaylandLockKeeper(wayland::WaylandDisplay& display, const std::vector<OutputScreen>& screens,
                      WaylandLockKind kind, const ExitRules& rules, PasswordCheck checkPassword);
    ~WaylandLockKeeper() override;

    // Holds the session, waiting up to wait for the compositor to confirm.
    // False, with the reason, when it was not had: no lock may be shown then.
    bool Hold(std::chrono::milliseconds wait, std::string& error);

    // Starts the show (the engine's full-screen run of the saver), which
    // hands its frames back through a frame channel.
    void Start(const QString& program, const QStringList& arguments);

    // Ends the run without the password: for a termination request. A
    // session lock stays with the compositor (which keeps the session locked
    // without us); overlays and the inhibitor go with this process.
    void Abandon();

    bool Held() const { return held_; }
    ShowProcess* Show() const { return show_.get(); }

private:
    void Key(const wayland::KeyPress& press);
    void Pointer(const wayland::PointerEvent& event, QPoint at);
    void Judge(const QEvent& event);
    void TryEnd();
    void EndRun();

    wayland::WaylandDisplay& display_;
    WaylandLockKind kind_;
    PasswordCheck checkPassword_;
    ExitJudge judge_;
    ScreenComposer composer_;
    ShowFrames frames_;
    WaylandPresenter presenter_;
    QTimer mouseMoveTimer_;
    std::unique_ptr<ShowProcess> show_;
    // The channel the show about to start gets.
    std::optional<framechannel::ChannelDescription> showEnd_;
    // The display's, once asked for.
    wayland::SessionLock* sessionLock_ = nullptr;
    bool held_ = false;
    bool tryingToEnd_ = false;
    bool ended_ = false;
};

} // namespace vantro
