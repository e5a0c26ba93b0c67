/*
 * Runs a headless Wayland compositor, sway or weston, as the unprivileged user in a private
 * temporary folder, for tests that drive real clients. The constructor checks the programs the
 * chosen compositor needs. Launch writes the config, hands the folder to the user, proves setpriv
 * works and starts the compositor, and WaitForSocket waits until it can take clients. Run runs one
 * program as that user in the session's environment and carries WindowTitles, Outputs,
 * CreateOutput, Screenshot and Type, of which those that ask swaymsg need sway. Start keeps
 * long-running programs, which the destructor ends before the compositor.
 */
#include "support/WaylandSession.h"

#include "support/StopProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace {

// nobody:nogroup, which every Debian system has.
constexpr uid_t kUser = 65534;
constexpr gid_t kGroup = 65534;
constexpr int kStartMs = 20000;
constexpr int kCommandMs = 20000;

// The command line that runs a program as the user.
QStringList AsUser(const QString& program, const QStringList& args)
{
    return QStringList{QString("--reuid=%1").arg(kUser), QString("--regid=%1").arg(kGroup), "--clear-groups",
                       program} +
           args;
}

} // namespace

WaylandSession::WaylandSession(const QStringList& configLines, Compositor compositor)
    : compositor_(compositor)
{
    // swaymsg, grim and wtype are checked only for sway; weston's list has its screenshooter
    // instead, which Screenshot uses.
    const QStringList programs = compositor == Compositor::Sway
                                     ? QStringList{"sway", "swaymsg", "setpriv", "grim", "wtype"}
                                     : QStringList{"weston", "weston-screenshooter", "setpriv"};
    for (const QString& program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            unavailable_ = QString("%1 is not installed").arg(program);
            return;
        }
    }
    if (!root_.isValid()) {
        unavailable_ = "no temporary folder";
        return;
    }
    if (!Launch(configLines) && unavailable_.isEmpty())
        unavailable_ = programs.front() + " did not start";
}

WaylandSession::~WaylandSession()
{
    for (auto& program : programs_)
        StopProcess(*program, 3000);
    // Clients end first, while the compositor they are connected to still runs.
    StopProcess(compositorProcess_, 5000);
}

bool WaylandSession::Launch(const QStringList& configLines)
{
    QDir root(root_.path());
    root.mkdir("home");
    root.mkdir("run");
    // The config is written for either compositor, but only sway is given it.
    QFile config(root.filePath("config"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // No bar, no XWayland; every output small, which keeps pixman quick.
    const QStringList lines = QStringList{"xwayland disable", "output * mode 640x480"} + configLines;
    config.write((lines.join('\n') + '\n').toUtf8());
    config.close();
    for (const QString& path :
         {root.path(), root.filePath("home"), root.filePath("run"), root.filePath("config")}) {
        // chown needs root; every path must belong to the user because the compositor runs as that
        // user and creates its sockets in run.
        if (chown(QFile::encodeName(path).constData(), kUser, kGroup) != 0) {
            unavailable_ = "cannot hand a folder to an unprivileged user (not root)";
            return false;
        }
    }
    // The runtime folder is private, as a session's is.
    QFile::setPermissions(root.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The root folder now belongs to the user; others may only enter and list it.
    QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);

    QProcess probe;
    // Confirms setpriv can switch to the user before the compositor is started.
    probe.start("setpriv", AsUser("true", {}));
    if (!probe.waitForFinished(kCommandMs) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        unavailable_ = "setpriv cannot run a program as an unprivileged user";
        return false;
    }

    // swaySocket_ is still empty here, so the compositor gets no SWAYSOCK.
    QProcessEnvironment environment = Environment();
    environment.remove("WAYLAND_DISPLAY");
    compositorProcess_.setWorkingDirectory(root.filePath("home"));
    compositorProcess_.setProcessChannelMode(QProcess::MergedChannels);
    if (compositor_ == Compositor::Weston) {
        compositorProcess_.setProcessEnvironment(environment);
        compositorProcess_.setStandardOutputFile(root.filePath("weston.log"));
        // --debug lets its screenshooter take the screen.
        compositorProcess_.start(
            "setpriv", AsUser("weston", {"--backend=headless-backend.so", "--use-pixman", "--width=640",
                                         "--height=480", "--socket=wayland-1", "--idle-time=0", "--debug"}));
        // Either compositor goes through the same socket wait; a failed start ends Launch at once.
        return compositorProcess_.waitForStarted(kStartMs) && WaitForSocket();
    }
    // For sway: headless backend, software rendering with pixman, no input devices required.
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_RENDERER", "pixman");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    compositorProcess_.setProcessEnvironment(environment);
    compositorProcess_.setStandardOutputFile(root.filePath("sway.log"));
    compositorProcess_.start("setpriv", AsUser("sway", {"-c", root.filePath("config")}));
    return compositorProcess_.waitForStarted(kStartMs) && WaitForSocket();
}

bool WaylandSession::WaitForSocket()
{
    const QDir run(QDir(root_.path()).filePath("run"));
    const bool up = WaitFor(
        [&] {
            // A compositor that has ended stops the wait early; the state check after the wait
            // then reports failure.
            if (compositorProcess_.state() != QProcess::Running)
                return true;
            if (!run.exists("wayland-1"))
                return false;
            // Weston is ready once its Wayland socket exists; sway must also answer on its IPC
            // socket.
            if (compositor_ == Compositor::Weston)
                return true;
            // QDir::System is needed because sockets are not regular files and the default filter
            // leaves them out.
            const QStringList sockets = run.entryList({"sway-ipc.*.sock"}, QDir::System);
            if (sockets.isEmpty())
                return false;
            // Stored before the probe so that Run's environment carries SWAYSOCK and swaymsg finds
            // the IPC socket.
            swaySocket_ = run.filePath(sockets.first());
            return !Run("swaymsg", {"-t", "get_version"}).isEmpty();
        },
        std::chrono::milliseconds(kStartMs));
    return up && compositorProcess_.state() == QProcess::Running;
}

QProcessEnvironment WaylandSession::Environment() const
{
    // Built from nothing rather than the test's environment: only PATH is carried over, with a
    // fallback when it is unset.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    environment.insert("HOME", QDir(root_.path()).filePath("home"));
    environment.insert("XDG_RUNTIME_DIR", QDir(root_.path()).filePath("run"));
    environment.insert("WAYLAND_DISPLAY", "wayland-1");
    if (!swaySocket_.isEmpty())
        environment.insert("SWAYSOCK", swaySocket_);
    return environment;
}

void WaylandSession::StopCompositor()
{
    // The destructor's later stop does nothing then, as StopProcess returns at once for a process
    // that is not running.
    StopProcess(compositorProcess_, 5000);
}

QString WaylandSession::Home() const
{
    return QDir(root_.path()).filePath("home");
}

QByteArray WaylandSession::Run(const QString& program, const QStringList& args) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    // Home is the working folder, where weston's screenshooter leaves its file for Screenshot to
    // read.
    process.setWorkingDirectory(Home());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("setpriv", AsUser(program, args));
    // A command that hangs past kCommandMs is stopped and gives an empty result.
    if (!process.waitForFinished(kCommandMs)) {
        StopProcess(process, 1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QByteArray out = process.readAllStandardOutput();
    // A run that succeeded silently returns one space, so an empty result always means failure.
    return out.isEmpty() ? QByteArray(" ") : out;
}

namespace {

// Every window's title in a part of sway's tree, depth first.
void CollectTitles(const QJsonObject& node, QStringList& titles)
{
    const QString type = node.value("type").toString();
    // Only containers with an app_id count as windows; other nodes are only walked through, tiled
    // children before floating ones at each level.
    if ((type == "con" || type == "floating_con") && node.contains("app_id"))
        titles << node.value("name").toString();
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(children).toArray())
            CollectTitles(child.toObject(), titles);
    }
}

} // namespace

QStringList WaylandSession::WindowTitles() const
{
    QStringList titles;
    // A failed or unparsable reply gives an empty object and so no titles.
    CollectTitles(QJsonDocument::fromJson(Run("swaymsg", {"-r", "-t", "get_tree"})).object(), titles);
    return titles;
}

QStringList WaylandSession::Outputs() const
{
    QStringList names;
    // An empty or unparsable reply yields an empty array and so no names.
    const QJsonArray outputs = QJsonDocument::fromJson(Run("swaymsg", {"-r", "-t", "get_outputs"})).array();
    for (const QJsonValue& output : outputs)
        names << output.toObject().value("name").toString();
    return names;
}

QString WaylandSession::CreateOutput()
{
    // Names from before the request, to tell the new output apart from the existing ones.
    const QStringList before = Outputs();
    if (Run("swaymsg", {"create_output"}).isEmpty())
        return {};
    QString added;
    // The wait's result is not needed: added stays empty when no new name appeared in time, and
    // when several are new, the last one listed wins.
    WaitFor(
        [&] {
            for (const QString& name : Outputs()) {
                if (!before.contains(name))
                    added = name;
            }
            return !added.isEmpty();
        },
        std::chrono::milliseconds(kStartMs));
    return added;
}

QProcess& WaylandSession::Start(const QString& program, const QStringList& args,
                                QProcess::ProcessChannelMode channels)
{
    // Each process sits behind its own unique_ptr, so the returned reference stays valid as
    // programs_ grows; the session owns it until its destructor.
    programs_.push_back(std::make_unique<QProcess>());
    QProcess& process = *programs_.back();
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(Home());
    // The caller picks the channel mode, so a test can capture or forward the program's output.
    process.setProcessChannelMode(channels);
    process.start("setpriv", AsUser(program, args));
    process.waitForStarted(kStartMs);
    return process;
}

QImage WaylandSession::Screenshot(const QString& output) const
{
    if (compositor_ == Compositor::Sway)
        return QImage::fromData(Run("grim", {"-o", output, "-"}), "PNG");
    // weston's screenshooter writes a file into the folder it runs in.
    QDir home(Home());
    // Earlier shots are removed so that the file found after the run comes from this call.
    for (const QString& old : home.entryList({"wayland-screenshot-*.png"}))
        home.remove(old);
    // A failed screenshooter run gives a null image.
    if (Run("weston-screenshooter", {}).isEmpty())
        return {};
    const QStringList shots = home.entryList({"wayland-screenshot-*.png"});
    // A file that cannot be loaded also gives a null image.
    return shots.isEmpty() ? QImage() : QImage(home.filePath(shots.first()));
}

bool WaylandSession::Type(const QStringList& wtypeArgs) const
{
    // wtype succeeded exactly when Run returned something; it is checked for only with sway.
    return !Run("wtype", wtypeArgs).isEmpty();
}

bool WaylandSession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Polls every 50 ms; the condition is tried before the deadline is checked, so a zero timeout
    // still tries it once, and 20000 ms allows about 400 tries.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(50);
    }
    return true;
}
