#include "presentation/FullscreenForm.h"

#include "package/RunContext.h"
#include "presentation/SaverWindowState.h"
#include "presentation/music/MusicStart.h"
#include "raster/Random.h"
#include "transition/TransitionControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWindow>

namespace vantro {

FullscreenForm::FullscreenForm(RunContext& context, vantro::Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context), platform_(platform)
{
    UseBlackBackground(*this);

    qApp->installEventFilter(this);
    mouseMoveTimer_.setInterval(3000);
    connect(&mouseMoveTimer_, &QTimer::timeout, this, &FullscreenForm::ResetMouseMoveAllowance);
    mouseMoveTimer_.start();

    Randomize();
    mouseMoveAllowance_ = 20;
}

FullscreenForm::~FullscreenForm()
{
    // The covers mirror this window: they go with it even when it never closed.
    FreeMonitorCovers(covers_);
}

void FullscreenForm::Start()
{
    // The application has no top-level window of its own to hide here: this
    // window is the only one, and it is frameless and on top of everything.
    SetSaverRunning(platform_, context_.parentWindow, false, !context_.settings.ShowCursor);
    if (HoldInput) {
        // Held before anything shows: the grab waits on the root window until
        // this one is on screen.
        inputGrab_.Start();
        // A lock is stacked by itself, not by the window manager: only so can
        // it cover again a window another program puts on top, whatever layer
        // that window claims. Set before the native window is made.
        setWindowFlag(Qt::X11BypassWindowManagerHint, true);
    }

    // On top before Qt makes the native window (setWindowState makes it): on
    // X11 Qt re-creates a native window whose stacking flag changed before it
    // was first shown, and the widget would keep the id of the discarded one.
    SetTopmost(*this, true);
    const std::vector<Monitor> monitors = platform_.Monitors();
    if (monitors.size() > 1 && !context_.settings.ImageSameMonitor) {
        // One window spanning monitors that lie side by side to the right of
        // the primary one.
        setGeometry(0, 0, TotalMonitorWidth(platform_), monitors.front().bounds.Height());
    } else {
        // Full screen rather than maximized: on X11 a maximized window leaves
        // the desktop's panels uncovered.
        if (!monitors.empty()) {
            const Rect& primary = monitors.front().bounds;
            setGeometry(primary.left, primary.top, primary.Width(), primary.Height());
        }
        setWindowState(Qt::WindowFullScreen);
        if (monitors.size() > 1 && covers_.empty())
            covers_ = CreateMonitorCovers(platform_, *this, context_.settings);
    }
    show();
    // X11 gives key events only to the window that holds the input focus, and
    // a frameless window does not get it by merely appearing (a newly mapped
    // window is already on top of its layer: no raise needed).
    activateWindow();
    if (HoldInput)
        lockGuard_.Start();

    StartMusic();
    StartRunner();
}

void FullscreenForm::AbandonRun()
{
    try {
        platform_.SetScreenSaverRunning(false);
    } catch (...) {
        // The music is stopped all the same.
    }
    StopMusic();
}

void FullscreenForm::ResetMouseMoveAllowance()
{
    mouseMoveAllowance_ = 20;
}

bool FullscreenForm::eventFilter(QObject* watched, QEvent* event)
{
    // Qt hands an input event first to the window it arrived at, then on to
    // widget after widget inside it (the focus widget, its parents). The
    // window's turn is the one arrival of the event, so only that one is
    // judged: a move or a key is never counted twice.
    if (!watched->isWindowType())
        return false;
    // Qt hands a key press that no widget took to its window once more after
    // a nested event loop ran inside its delivery (the password dialog's):
    // the same press, with the same time, must not ask a second time.
    if (!tryingToClose_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        const auto& input = static_cast<const QInputEvent&>(*event);
        if (input.timestamp() != 0 && input.timestamp() == lastInputTimestamp_ &&
            input.type() == lastInputType_)
            return false;
        lastInputTimestamp_ = input.timestamp();
        lastInputType_ = input.type();
    }
    bool handled = false;
    FilterInput(*event, handled);
    return handled;
}

void FullscreenForm::FilterInput(const QEvent& msg, bool& handled)
{
    if (!isVisible() || tryingToClose_)
        return;
    const SettingsRecord& settings = context_.settings;
    switch (msg.type()) {
    case QEvent::KeyPress:
        if (settings.OnlyEscKeyExit) {
            if (static_cast<const QKeyEvent&>(msg).key() == Qt::Key_Escape)
                TryCloseSaver();
        } else if (settings.ShowCursor || settings.KeyboardPress || NoExitConditionSet(settings)) {
            TryCloseSaver();
        }
        break;
    case QEvent::MouseMove:
        if (settings.ShowCursor || settings.OnlyEscKeyExit || !settings.MouseMove)
            break;
        if (mouseMoveAllowance_ > 0)
            --mouseMoveAllowance_;
        else
            TryCloseSaver();
        break;
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<const QMouseEvent&>(msg).button();
        // The middle button (and the wheel, another event) never ends a run.
        if (button != Qt::LeftButton && button != Qt::RightButton)
            break;
        if (settings.ShowCursor || settings.OnlyEscKeyExit || !settings.MousePress)
            break;
        TryCloseSaver();
        handled = true;
        break;
    }
    default:
        break;
    }
}

void FullscreenForm::TryCloseSaver()
{
    if (HoldInput && !inputGrab_.Secure()) {
        // No password is asked while another program holds the input; the
        // first request once the grab is had asks.
        mouseMoveAllowance_ = 20;
        return;
    }
    const QScopedValueRollback trying(tryingToClose_, true);
    // The password dialog must be able to come up above this window. A lock
    // stays on top: its guard puts the dialog above it.
    if (!HoldInput)
        SetTopmost(*this, false);
    platform_.ShowCursor(true);
    if (VerifyPassword(static_cast<WindowHandle>(windowHandle()->winId()), true)) {
        // The lock is over: out of the top layer as any ending run.
        SetTopmost(*this, false);
        close();
    } else if (!HoldInput)
        SetTopmost(*this, true);
    else {
        // The keys go to this window again (the grab never moved).
        activateWindow();
        lockGuard_.Raise();
    }
    if (!context_.settings.ShowCursor)
        platform_.ShowCursor(false);
    mouseMoveAllowance_ = 20;
}

void FullscreenForm::closeEvent(QCloseEvent* event)
{
    EndRun();
    event->accept();
    // The main window's close ends the application even while something it
    // could not take down (a cover, after a failed shutdown step) is still up.
    QCoreApplication::quit();
}

void FullscreenForm::EndRun()
{
    try {
        SetSaverRunning(platform_, context_.parentWindow, true, true);
        lockGuard_.Stop();
        inputGrab_.Stop();
        hide();
        StopMusicAndShow(SaverMusic(), runner_.get());
        FreeMonitorCovers(covers_);
        FreeRunner();
    } catch (...) {
        // The run is over whatever failed: the steps after it are skipped and
        // the window closes all the same.
    }
}

void FullscreenForm::StartMusic()
{
    vantro::StartMusic(context_, SaverMusic());
}

void FullscreenForm::StopMusic()
{
    SaverMusic().StopMusic(true);
}

void FullscreenForm::StartRunner()
{
    if (!runner_) {
        runner_ = std::make_unique<Slideshow>(context_, *this, false);
    } else if (TransitionControl* control = runner_->Control()) {
        try {
            control->Execute();
        } catch (...) {
            // The window shows what the control holds.
        }
    }
    // Black at once, before the first picture comes.
    if (TransitionControl* control = runner_->Control())
        control->repaint();
}

void FullscreenForm::FreeRunner()
{
    runner_.reset();
}

} // namespace vantro
