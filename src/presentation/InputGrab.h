#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vantro {

// Holds the keyboard and the pointer for this application while a locked run
// lasts, so that no other program's window gets input behind the saver. The
// grab sits with the application's modal dialog while one is up (the password
// dialog must get its keys) and with the home window otherwise. A grab the
// display refuses (another program holds one for a moment, the window is not
// on screen yet) is tried again on the next tick; the run goes on meanwhile.
class InputGrab : public QObject
{
    Q_OBJECT

public:
    explicit InputGrab(QWidget& home);
    ~InputGrab() override;

    void Start();
    // Gives keyboard and pointer back.
    void Stop();

    bool Active() const { return renewTimer_.isActive(); }
    // The window that holds the grab now; null while none does.
    QWindow* Holder() const { return holder_; }

    // Puts the grab where it belongs now. False when the display refused it.
    bool Renew();

protected:
    // A window of the application coming on screen may be the one that
    // should hold the grab.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& home_;
    QTimer renewTimer_;
    QPointer<QWindow> holder_;
};

} // namespace vantro
