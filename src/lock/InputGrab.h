#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>

namespace vantro {

// Holds the keyboard and the pointer for this application while a locked run
// lasts, so that no other program gets input behind the saver. The grab is
// made straight on the X server (Qt's own grabs are let go whenever a window
// of Qt's comes or goes) with the owner's events: a key still reaches the
// application's window that has the focus (the password dialog), and every
// other key or click comes to the home window. Once held it is never let go
// until Stop: a window that appears or goes does not move it, and taking it
// again (the renewal) only changes the window it reports to, without a gap.
// Before the home window is on screen the grab is made on the root window, so
// the input is held before anything is shown. A grab the display refuses
// (another program holds one) is tried again on every tick.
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
    // No other program can have the input now: the grab is held, or the
    // application runs where there is no other program to have it (no X11).
    bool Secure() const { return held_ || !onX11_; }

    // Takes the grab (again) on the window it belongs on now. False when the
    // display refused it.
    bool Renew();

    // Shows the arrow over every window while the grab lasts (the show's
    // windows, another program's, hide theirs), or lets each window show its
    // own cursor again: the password dialog needs the pointer wherever it is.
    void ShowArrowEverywhere(bool show);

protected:
    // The home window coming on screen takes the grab over from the root
    // window at once.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool GrabOn(std::uint32_t window);

    QWidget& home_;
    QTimer renewTimer_;
    QPointer<QWindow> holder_;
    bool onX11_ = false;
    bool held_ = false;
    // The cursor the grab shows everywhere, or none.
    std::uint32_t grabCursor_ = 0;
    std::uint32_t arrow_ = 0;
};

} // namespace vantro
