#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

// A private headless compositor for one test, run as an unprivileged user
// (sway refuses root) with its own home and runtime folder, and the means to
// look at its outputs; sway's can also be added to and typed on. Programs
// started through it run as that user on that display. Everything it starts
// is stopped, by its own process, when it goes.
class WaylandSession
{
public:
    // sway has the layer shell, the input inhibitor and a seat; weston has
    // xdg-shell only and no seat.
    enum class Compositor { Sway, Weston };

    // Extra lines go into sway's configuration (key bindings, say).
    explicit WaylandSession(const QStringList& configLines = {}, Compositor compositor = Compositor::Sway);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // Why the session does not run (nothing when it does): a missing program
    // or no means to become another user.
    QString Unavailable() const { return unavailable_; }
    bool IsRunning() const { return unavailable_.isEmpty(); }

    // The user's private home, where its programs may write.
    QString Home() const;

    // The outputs' names, as sway lists them (sway only).
    QStringList Outputs() const;
    // The titles of the windows sway manages (sway only).
    QStringList WindowTitles() const;
    // Adds a headless output; its name, or nothing when none came (sway only).
    QString CreateOutput();

    // Ends the compositor, as a session that goes away does.
    void StopCompositor();

    // Starts a program as the user on this display; the session stops it if
    // it still runs.
    QProcess& Start(const QString& program, const QStringList& args,
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);
    // One output as it is shown now (grim; weston's only output by its own
    // screenshooter); null when it could not be taken.
    QImage Screenshot(const QString& output = {}) const;
    // Types through wtype, as a keyboard of the seat would; true when it ran
    // (sway only).
    bool Type(const QStringList& wtypeArgs) const;

    // Polls until the condition holds or the timeout passes.
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    bool Launch(const QStringList& configLines);
    bool WaitForSocket();
    QProcessEnvironment Environment() const;
    // Runs a program as the user to its end; its standard output, or nothing
    // when it failed.
    QByteArray Run(const QString& program, const QStringList& args) const;

    QTemporaryDir root_;
    QString unavailable_;
    Compositor compositor_;
    QString swaySocket_;
    QProcess compositorProcess_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};
