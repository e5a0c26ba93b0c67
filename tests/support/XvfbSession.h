#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

struct xcb_connection_t;

// A private virtual X display for one test: Xvfb (and, when asked, a window
// manager so that the active-window protocol exists), plus the means to look
// at it and to type on it. Everything it starts is stopped by the destructor.
// With several monitors (width x height each, side by side) the display is an
// X server on the dummy video driver instead, whose outputs are set up
// through RandR: Xvfb shows one monitor whatever its size. That server wants
// root; without it the session does not run.
class XvfbSession
{
public:
    explicit XvfbSession(int width = 800, int height = 600, bool windowManager = true, int monitors = 1);
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    bool IsRunning() const { return connection_ != nullptr; }
    QString Display() const { return display_; }

    // An environment for programs shown on this display, with a private
    // runtime folder of their own.
    QProcessEnvironment Environment() const;

    // Starts a program on this display; the session stops it if it still runs.
    // An environment given (made from Environment()) replaces the usual one.
    // Its standard error goes to the test's own unless the test asks to read it.
    QProcess& Start(const QString& program, const QStringList& args,
                    const QProcessEnvironment& environment = QProcessEnvironment(),
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);

    // The whole screen, as the X server holds it.
    QImage Screenshot() const;
    // True when the pointer's current cursor image has no visible pixel.
    bool CursorIsBlank() const;

    // Whether another client holds the keyboard (the pointer): a grab of our
    // own on the root window is refused as already grabbed. A grab that
    // succeeds is given back at once.
    bool KeyboardHeldElsewhere() const;
    bool PointerHeldElsewhere() const;

    // Gives monitor number `monitor` (from 0, of a session with several) a
    // mode of another size; it stays where it is, its left edge in place.
    bool SetMonitorSize(int monitor, int width, int height) const;

    // Runs xdotool with these arguments on this display; its standard output.
    QString XDoTool(const QStringList& args) const;

    // The root window's property as xprop prints it.
    QString RootProperty(const QString& name) const;

    // Ends the X server, as a crash of it would: its clients lose their
    // connection.
    void KillServer();

    // Polls until the condition holds or the timeout passes.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    // Runs xrandr on this display; true when it succeeded.
    bool Xrandr(const QStringList& args) const;

    // Runs a program on this display; what it printed, or nothing when it
    // failed.
    QString Run(const QString& program, const QStringList& args) const;

private:
    bool SetMonitors(int width, int height, int monitors) const;
    // The name of a new mode of that size, empty when RandR refused it.
    QString AddMode(int width, int height) const;

    QProcess xvfb_;
    QProcess windowManager_;
    QTemporaryDir runtimeDir_;
    QString display_;
    xcb_connection_t* connection_ = nullptr;
    std::vector<std::unique_ptr<QProcess>> programs_;
};
