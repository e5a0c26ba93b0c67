#include "lock/LockKeeper.h"

#include "lock/KeeperLaunch.h"
#include "lock/MonitorWatch.h"
#include "lock/ShowProcess.h"
#include "lock/X11Connection.h"
#include "platform/MonitorLayout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QThread>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>
#include <utility>

namespace vantro {

namespace {

// How often a refused grab is tried again before the lock comes up.
constexpr auto kGrabRetry = std::chrono::milliseconds(100);

// How long keys wait for Qt to hand on the press before them.
constexpr int kVerdictWaitMs = 1000;

} // namespace

LockKeeper::LockKeeper(Platform& platform, const ExitRules& rules, PasswordCheck checkPassword)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      platform_(platform), checkPassword_(std::move(checkPassword)), judge_(rules)
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("vantroscreen"));

    mouseMoveTimer_.setInterval(3000);
    connect(&mouseMoveTimer_, &QTimer::timeout, this, [this] { judge_.ResetMouseMoveAllowance(); });
    connect(&monitorChange_, &QTimer::timeout, this, &LockKeeper::CoverMonitors);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &LockKeeper::ReplayHeldKeys);
    // A key press Qt never hands on holds nothing back for long.
    verdictWait_.setSingleShot(true);
    verdictWait_.setInterval(kVerdictWaitMs);
    connect(&verdictWait_, &QTimer::timeout, this, [this] {
        if (!tryingToEnd_) {
            awaitingVerdict_ = false;
            heldKeys_.clear();
        }
    });
}

LockKeeper::~LockKeeper()
{
    EndRun();
}

bool LockKeeper::HoldInput(std::chrono::milliseconds wait)
{
    inputGrab_.Start();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Nothing shows while this waits: a screen that looks locked while
    // another program gets the keys would be worse than none.
    while (!inputGrab_.Secure() && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(static_cast<unsigned long>(kGrabRetry.count()));
        inputGrab_.Renew();
    }
    if (inputGrab_.Secure())
        return true;
    inputGrab_.Stop();
    return false;
}

void LockKeeper::Start(const std::optional<ShowCommand>& show)
{
    platform_.SetScreenSaverRunning(true);
    if (!judge_.Rules().showCursor)
        platform_.ShowCursor(false);
    CoverMonitors();
    WatchMonitorChanges(monitorChange_);
    QWidget::show();
    activateWindow();
    lockGuard_.Start();
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
    mouseMoveTimer_.start();
    if (show) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kLockWindowVariable), QString::number(winId()));
        show_ = std::make_unique<ShowProcess>(show->program, show->arguments, environment);
        show_->Start();
    }
}

void LockKeeper::CoverMonitors()
{
    const Rect area = MonitorsBounds(platform_.Monitors());
    if (area.IsEmpty())
        return;
    setGeometry(area.left, area.top, area.Width(), area.Height());
    lockGuard_.Raise();
}

bool LockKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (tryingToEnd_)
        return false;
    // Qt hands an input event first to the window it arrived at: that one
    // arrival is judged, never the widgets it is passed on to.
    if (!watched->isWindowType() || !isVisible() || ended_)
        return false;
    if (event->type() == QEvent::KeyPress && watched == windowHandle())
        awaitingVerdict_ = false;
    bool handled = false;
    if (judge_.AsksToEnd(*event, handled))
        TryEnd();
    // Keys typed at a lock that asks nothing have nowhere to go.
    if (!awaitingVerdict_)
        heldKeys_.clear();
    return handled;
}

bool LockKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
        return false;
    const bool toThisWindow =
        static_cast<const xcb_key_press_event_t*>(message)->event == static_cast<xcb_window_t>(winId());
    if (!tryingToEnd_ && !awaitingVerdict_) {
        // Qt reads the keys typed after this one before it hands this one
        // on: should it ask for the password, they are for the dialog.
        if (kind == XCB_KEY_PRESS && toThisWindow) {
            awaitingVerdict_ = true;
            verdictWait_.start();
        }
        return false;
    }
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), message, raw.size());
    if (replaysInFlight_ > 0) {
        // The keys sent on to the dialog come back marked as sent; a key
        // typed meanwhile goes the same way, so that none overtakes them.
        if ((event->response_type & 0x80) != 0) {
            --replaysInFlight_;
            return false;
        }
        SendToDialog(raw);
        return true;
    }
    QWindow* dialog = QGuiApplication::modalWindow();
    if ((dialog != nullptr && QGuiApplication::focusWindow() == dialog) || !toThisWindow)
        return false;
    heldKeys_.push_back(raw);
    return true;
}

void LockKeeper::ReplayHeldKeys()
{
    QWindow* dialog = QGuiApplication::modalWindow();
    if (heldKeys_.empty() || dialog == nullptr || QGuiApplication::focusWindow() != dialog)
        return;
    for (std::array<char, 32>& raw : std::exchange(heldKeys_, {}))
        SendToDialog(raw);
}

void LockKeeper::SendToDialog(std::array<char, 32>& raw)
{
    QWindow* dialog = QGuiApplication::modalWindow();
    xcb_connection_t* connection = QtXcbConnection();
    if (dialog == nullptr || connection == nullptr)
        return;
    // Sent to this program's own window, in the order typed: the dialog
    // takes them as if typed now.
    const auto window = static_cast<xcb_window_t>(dialog->winId());
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(raw.data());
    key->event = window;
    key->child = XCB_NONE;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, raw.data());
    xcb_flush(connection);
    ++replaysInFlight_;
}

void LockKeeper::TryEnd()
{
    {
        const QScopedValueRollback trying(tryingToEnd_, true);
        platform_.ShowCursor(true);
        inputGrab_.ShowArrowEverywhere(true);
        const bool ends = checkPassword_(static_cast<WindowHandle>(winId()), true);
        heldKeys_.clear();
        replaysInFlight_ = 0;
        if (ends) {
            close();
            return;
        }
    }
    // The keys come to this window again (the grab never moved).
    activateWindow();
    lockGuard_.Raise();
    inputGrab_.ShowArrowEverywhere(false);
    if (!judge_.Rules().showCursor)
        platform_.ShowCursor(false);
    judge_.ResetMouseMoveAllowance();
}

void LockKeeper::closeEvent(QCloseEvent* event)
{
    EndRun();
    event->accept();
    QCoreApplication::quit();
}

void LockKeeper::EndRun()
{
    if (ended_)
        return;
    ended_ = true;
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
    mouseMoveTimer_.stop();
    monitorChange_.stop();
    // The show goes first: nothing of it may stay on screen or keep playing
    // once the lock is open.
    if (show_)
        show_->Stop();
    lockGuard_.Stop();
    inputGrab_.Stop();
    hide();
    try {
        platform_.SetScreenSaverRunning(false);
        if (!judge_.Rules().showCursor)
            platform_.ShowCursor(true);
    } catch (...) {
        // The lock is open whatever the desktop says.
    }
}

} // namespace vantro
