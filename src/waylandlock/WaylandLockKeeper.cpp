/*
 * Runs the lock keeper on Wayland. The constructor wires the composer, the show's frames and the
 * presenter together: frame changes damage the composer, and keys and pointer events come back
 * here. Hold must succeed before any input is judged; Start then launches the show with its frame
 * channel end in the environment. Input goes through the exit judge, a request to end runs the
 * password check, and only an accepted password reaches EndRun, which stops the show, unlocks any
 * session lock and quits.
 */
#include "waylandlock/WaylandLockKeeper.h"

#include "lock/KeeperLaunch.h"
#include "lock/ShowProcess.h"
#include "wayland/SessionLock.h"
#include "wayland/WaylandDisplay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcessEnvironment>
#include <QScopedValueRollback>

namespace vantro {

namespace {

// Period of mouseMoveTimer_; each timeout resets the exit judge's mouse-move allowance.
constexpr int kMouseMoveAllowanceMs = 3000;

// Sizes in screen order, so ShowFrames' picture n matches the composer's screen n.
std::vector<QSize> SizesOf(const std::vector<OutputScreen>& screens)
{
    std::vector<QSize> sizes;
    for (const OutputScreen& screen : screens)
        sizes.push_back(screen.box.size());
    return sizes;
}

} // namespace

WaylandLockKeeper::WaylandLockKeeper(wayland::WaylandDisplay& display,
                                     const std::vector<OutputScreen>& screens, WaylandLockKind kind,
                                     const ExitRules& rules, PasswordCheck checkPassword)
    : display_(display), kind_(kind), checkPassword_(std::move(checkPassword)), judge_(rules),
      composer_(screens), frames_(SizesOf(screens)), presenter_(display, composer_)
{
    // The composer's background for each screen is the show's copy of it, black where no frame has
    // arrived.
    composer_.paintBackground = [this](std::size_t screen, QPainter& painter, const QRegion& local) {
        frames_.Paint(screen, painter, local);
    };
    // A region the show changed damages the same region in the composer, so it is drawn again.
    frames_.onChanged = [this](std::size_t screen, const QRegion& local) {
        composer_.DamageScreen(screen, local);
    };
    // A show still running once its channel ended broke it: it goes, and the
    // next one gets a fresh channel.
    frames_.onEnded = [this](const std::string&) {
        if (show_)
            show_->Kill();
    };
    presenter_.onKey = [this](const wayland::KeyPress& press) { Key(press); };
    presenter_.onPointer = [this](const wayland::PointerEvent& event, QPoint at) { Pointer(event, at); };
    presenter_.onDisconnected = [this](const std::string&) {
        // The compositor is gone, and the session with it.
        ended_ = true;
        if (show_)
            show_->Stop();
        // Exit code 1 tells the loss of the compositor apart from the normal quit (code 0) that
        // EndRun and Abandon use.
        QCoreApplication::exit(1);
    };
    mouseMoveTimer_.setInterval(kMouseMoveAllowanceMs);
    connect(&mouseMoveTimer_, &QTimer::timeout, this, [this] { judge_.ResetMouseMoveAllowance(); });
}

WaylandLockKeeper::~WaylandLockKeeper()
{
    if (show_)
        show_->Stop();
}

bool WaylandLockKeeper::Hold(std::chrono::milliseconds wait, std::string& error)
{
    if (kind_ == WaylandLockKind::InhibitedOverlays) {
        // Both are needed: a failed CoverOutputs skips InhibitInput, and Error() names whichever
        // failed.
        if (!display_.CoverOutputs(wayland::CoverShell::LayerShell) || !display_.InhibitInput()) {
            error = display_.Error();
            return false;
        }
        presenter_.Start();
        held_ = true;
        mouseMoveTimer_.start();
        return true;
    }
    // Kept even before the check, so EndRun can later unlock the lock it came from.
    wayland::SessionLock* lock = sessionLock_ = display_.LockSession();
    if (!lock) {
        error = display_.Error();
        return false;
    }
    // The compositor says locked once every output shows our lock surface:
    // black until the show's first frame.
    QEventLoop waiting;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, &waiting, &QEventLoop::quit);
    lock->onLocked = [&waiting] { waiting.quit(); };
    lock->onFinished = [&waiting] { waiting.quit(); };
    // Started before waiting so the lock surfaces can be drawn; the compositor confirms only once
    // they show.
    presenter_.Start();
    giveUp.start(wait);
    // No wait when the lock is already confirmed or already over; otherwise the nested loop runs
    // until locked, finished or the giveUp timer fires.
    if (!lock->IsLocked() && lock->IsHeld())
        waiting.exec();
    // Both callbacks capture the local loop by reference, so they must be cleared before it goes
    // out of scope.
    lock->onLocked = nullptr;
    lock->onFinished = nullptr;
    if (!lock->IsLocked()) {
        // The lock's own error wins; an empty one means the wait simply ran out.
        error = !lock->Error().empty() ? lock->Error() : "the compositor did not lock the session in time";
        return false;
    }
    held_ = true;
    mouseMoveTimer_.start();
    return true;
}

void WaylandLockKeeper::Start(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The show does not inherit this variable from the keeper's environment.
    environment.remove(kLockWindowVariable);
    show_ = std::make_unique<ShowProcess>(program, arguments, environment);
    // Runs in the keeper before each launch, so every show gets a fresh channel; on failure the
    // variable is removed rather than left from the system environment.
    show_->beforeStart = [this](QProcessEnvironment& showEnvironment) {
        std::string error;
        showEnd_ = frames_.OpenForShow(error);
        if (showEnd_)
            showEnvironment.insert(kShowFramesVariable, QString::fromStdString(showEnd_->Encode()));
        else
            showEnvironment.remove(kShowFramesVariable);
    };
    // Runs in the child before exec, keeping the channel end the environment describes usable by
    // the show's program.
    show_->inChild = [this] {
        if (showEnd_)
            showEnd_->KeepAcrossExec();
    };
    // Lets ShowFrames give up its copy of the show's end once the show has it.
    show_->afterStart = [this] { frames_.ShowStarted(); };
    show_->Start();
}

void WaylandLockKeeper::Key(const wayland::KeyPress& press)
{
    // tryingToEnd_ is set only inside TryEnd, so these events arrive through an event loop run by
    // checkPassword_.
    if (tryingToEnd_) {
        // The password dialog is up: the keys are its.
        presenter_.Seat().Key(press);
        return;
    }
    // Modifiers are not carried: every key reaches the judge as if pressed alone.
    QKeyEvent event(QEvent::KeyPress, QtKeyOf(press.keysym), Qt::NoModifier,
                    QString::fromStdString(press.text));
    Judge(event);
}

void WaylandLockKeeper::Pointer(const wayland::PointerEvent& event, QPoint at)
{
    if (tryingToEnd_) {
        presenter_.Seat().Pointer(event, at);
        return;
    }
    const QPointF where(at);
    // Only motion and button presses are judged; releases and other pointer events are dropped.
    if (event.kind == wayland::PointerEvent::Kind::Motion) {
        QMouseEvent move(QEvent::MouseMove, where, where, where, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        Judge(move);
    } else if (event.pressed) {
        const Qt::MouseButton button = QtButtonOf(event.button);
        QMouseEvent press(QEvent::MouseButtonPress, where, where, where, button, button, Qt::NoModifier);
        Judge(press);
    }
}

void WaylandLockKeeper::Judge(const QEvent& event)
{
    // Input before Hold succeeded or after the run ended never asks to end.
    if (!held_ || ended_)
        return;
    bool handled = false;
    // AsksToEnd needs handled, but nothing here reads it.
    if (judge_.AsksToEnd(event, handled))
        TryEnd();
}

void WaylandLockKeeper::TryEnd()
{
    // Restores tryingToEnd_ when TryEnd returns, so after a rejected password input goes back to
    // the judge.
    const QScopedValueRollback trying(tryingToEnd_, true);
    if (checkPassword_())
        EndRun();
    // Reset after every attempt, accepted or not.
    judge_.ResetMouseMoveAllowance();
}

void WaylandLockKeeper::EndRun()
{
    // A second call, for example from input during shutdown, does nothing.
    if (ended_)
        return;
    ended_ = true;
    if (show_)
        show_->Stop();
    // The password was accepted: only now may the session be unlocked.
    if (sessionLock_)
        sessionLock_->Unlock();
    // Pushes the unlock request out before the event loop stops.
    display_.Flush();
    QCoreApplication::quit();
}

void WaylandLockKeeper::Abandon()
{
    // Unlike EndRun, no Unlock is sent, so a session lock remains with the compositor.
    ended_ = true;
    if (show_)
        show_->Stop();
    QCoreApplication::quit();
}

} // namespace vantro
