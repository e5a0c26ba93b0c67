#include "presentation/InputGrab.h"

#include <QApplication>
#include <QEvent>

namespace vantro {

namespace {

// Often enough that a refused grab is soon taken, rarely enough to cost
// nothing: each try is two round trips to the display.
constexpr int kRenewIntervalMs = 250;

} // namespace

InputGrab::InputGrab(QWidget& home) : home_(home)
{
    renewTimer_.setInterval(kRenewIntervalMs);
    connect(&renewTimer_, &QTimer::timeout, this, &InputGrab::Renew);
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
    renewTimer_.start();
    Renew();
}

void InputGrab::Stop()
{
    if (!Active())
        return;
    renewTimer_.stop();
    qApp->removeEventFilter(this);
    if (holder_) {
        holder_->setKeyboardGrabEnabled(false);
        holder_->setMouseGrabEnabled(false);
    }
    holder_ = nullptr;
}

bool InputGrab::Renew()
{
    if (!Active())
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* target = modal != nullptr ? modal->window() : &home_;
    QWindow* window = target->isVisible() ? target->windowHandle() : nullptr;
    // A grab by this application moves from window to window without a gap:
    // the display hands it over rather than letting it go.
    const bool held = window != nullptr && window->isExposed() && window->setKeyboardGrabEnabled(true) &&
                      window->setMouseGrabEnabled(true);
    holder_ = held ? window : nullptr;
    return held;
}

bool InputGrab::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType() && watched != holder_)
        Renew();
    return false;
}

} // namespace vantro
