#include "presentation/FullscreenForm.h"

#include "lock/MonitorWatch.h"
#include "package/RunContext.h"
#include "platform/MonitorLayout.h"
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

namespace {

QRect ToQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

FullscreenForm::FullscreenForm(RunContext& context, vantro::Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context), platform_(platform),
      judge_(ExitRulesOf(context.settings))
{
    UseBlackBackground(*this);

    qApp->installEventFilter(this);
    mouseMoveTimer_.setInterval(3000);
    connect(&mouseMoveTimer_, &QTimer::timeout, this, &FullscreenForm::ResetMouseMoveAllowance);
    mouseMoveTimer_.start();
    connect(&monitorChange_, &QTimer::timeout, this, &FullscreenForm::PlaceOverMonitors);

    Randomize();
    judge_.ResetMouseMoveAllowance();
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

    // On top before Qt makes the native window (setWindowState makes it): on
    // X11 Qt re-creates a native window whose stacking flag changed before it
    // was first shown, and the widget would keep the id of the discarded one.
    SetTopmost(*this, true);
    PlaceOverMonitors();
    WatchMonitorChanges(monitorChange_);
    show();
    // X11 gives key events only to the window that holds the input focus, and
    // a frameless window does not get it by merely appearing (a newly mapped
    // window is already on top of its layer: no raise needed).
    activateWindow();

    StartMusic();
    StartSlideshow();
}

void FullscreenForm::PlaceOverMonitors()
{
    const MonitorLayout layout = ArrangeMonitors(platform_.Monitors(), context_.settings.ImageSameMonitor);
    if (layout.window.IsEmpty())
        return;
    if (layout.spanning) {
        // One window over every monitor, black where no monitor is.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        setGeometry(ToQRect(layout.window));
    } else {
        // Full screen rather than maximized: on X11 a maximized window leaves
        // the desktop's panels uncovered.
        setGeometry(ToQRect(layout.window));
        setWindowState(Qt::WindowFullScreen);
    }
    // A monitor switched on, off or moved gets its cover anew.
    FreeMonitorCovers(covers_);
    covers_ = CreateMonitorCovers(*this, context_.settings, layout.covers);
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
    judge_.ResetMouseMoveAllowance();
}

bool FullscreenForm::eventFilter(QObject* watched, QEvent* event)
{
    // Qt hands an input event first to the window it arrived at, then on to
    // widget after widget inside it (the focus widget, its parents). The
    // window's turn is the one arrival of the event, so only that one is
    // judged: a move or a key is never counted twice.
    if (!watched->isWindowType())
        return false;
    bool handled = false;
    FilterInput(*event, handled);
    return handled;
}

void FullscreenForm::FilterInput(const QEvent& msg, bool& handled)
{
    if (!isVisible() || tryingToClose_)
        return;
    if (judge_.AsksToEnd(msg, handled))
        TryCloseSaver();
}

void FullscreenForm::TryCloseSaver()
{
    const QScopedValueRollback trying(tryingToClose_, true);
    // The password dialog must be able to come up above this window.
    SetTopmost(*this, false);
    platform_.ShowCursor(true);
    if (VerifyPassword(static_cast<WindowHandle>(windowHandle()->winId()), true)) {
        close();
    } else {
        SetTopmost(*this, true);
    }
    if (!context_.settings.ShowCursor)
        platform_.ShowCursor(false);
    judge_.ResetMouseMoveAllowance();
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
        monitorChange_.stop();
        hide();
        StopMusicAndShow(music_, slideshow_.get());
        FreeMonitorCovers(covers_);
        FreeSlideshow();
    } catch (...) {
        // The run is over whatever failed: the steps after it are skipped and
        // the window closes all the same.
    }
}

void FullscreenForm::StartMusic()
{
    vantro::StartMusic(context_, music_);
}

void FullscreenForm::StopMusic()
{
    music_.StopMusic(true);
}

void FullscreenForm::StartSlideshow()
{
    if (!slideshow_) {
        slideshow_ = std::make_unique<Slideshow>(context_, *this, false);
    } else if (TransitionControl* control = slideshow_->Control()) {
        try {
            control->Execute();
        } catch (...) {
            // The window shows what the control holds.
        }
    }
    // Black at once, before the first picture comes.
    if (TransitionControl* control = slideshow_->Control())
        control->repaint();
}

void FullscreenForm::FreeSlideshow()
{
    slideshow_.reset();
}

} // namespace vantro
