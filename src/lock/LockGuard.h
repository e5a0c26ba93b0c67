#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>

#include <cstdint>

namespace vantro {

// Keeps a locked run's windows in front, as a trusted locker does: a window
// that another program maps or raises is covered again at once (the saver
// window on top, the password dialog above it), and the keyboard focus that
// another program takes away goes back to the lock (the dialog while it is
// up, else the home window). It watches the root window's children on Qt's
// own connection to the X server; without X11 it does nothing.
class LockGuard : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit LockGuard(QWidget& home);
    ~LockGuard() override;

    void Start();
    void Stop();
    bool Active() const { return active_; }

    // Puts this application's windows on top of every other, its modal window
    // (the password dialog) uppermost.
    void Raise();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Whether the X window is one of this application's.
    bool Ours(std::uint32_t window) const;
    // Gives the focus back to the lock when another program has it.
    void KeepFocus();

    QWidget& home_;
    bool active_ = false;
    bool focusCheckPending_ = false;
    std::uint32_t root_ = 0;
    // The root window's event mask as this application had it before.
    std::uint32_t rootMask_ = 0;
};

} // namespace vantro
