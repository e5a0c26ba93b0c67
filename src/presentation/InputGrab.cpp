#include "presentation/InputGrab.h"

#include <QApplication>
#include <QEvent>

namespace vantro {

namespace {

// Often enough that a refused grab is soon taken, rarely enough to cost
// nothing: each try is two round trips to the display.
constexpr int kRenewIntervalMs = 250;

} // namespace

InputGrab::InputGrab(QWidget& home) : FHome(home)
{
    FRenewTimer.setInterval(kRenewIntervalMs);
    connect(&FRenewTimer, &QTimer::timeout, this, &InputGrab::Renew);
}

InputGrab::~InputGrab()
{
    Stop();
}

void InputGrab::Start()
{
    if (Active())
        return;
    qApp->installEventFilter(this);
    // Renewed on every tick, not only after a refusal: the display drops a
    // grab silently when its window goes (the dialog closing), and a tick is
    // the latest the home window takes it back.
    FRenewTimer.start();
    Renew();
}

void InputGrab::Stop()
{
    if (!Active())
        return;
    FRenewTimer.stop();
    qApp->removeEventFilter(this);
    if (FHolder) {
        FHolder->setKeyboardGrabEnabled(false);
        FHolder->setMouseGrabEnabled(false);
    }
    FHolder = nullptr;
}

bool InputGrab::Renew()
{
    if (!Active())
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = modal != nullptr ? modal->window() : &FHome;
    QWindow* window = target->isVisible() ? target->windowHandle() : nullptr;
    // A grab by this application moves from window to window without a gap:
    // the display hands it over rather than letting it go.
    const bool held = window != nullptr && window->isExposed() && window->setKeyboardGrabEnabled(true) &&
                      window->setMouseGrabEnabled(true);
    FHolder = held ? window : nullptr;
    return held;
}

bool InputGrab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType() && watched != FHolder)
        Renew();
    return false;
}

} // namespace vantro
