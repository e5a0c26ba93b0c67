/*
 * Runs a headless sway compositor as the unprivileged user in a private temporary folder, for
 * tests that drive real Wayland clients. The constructor checks that the needed programs and the
 * folder exist. Launch then writes the config, hands the folder to the user, proves setpriv works,
 * starts sway and waits until its Wayland socket exists and its IPC answers. Run runs one program
 * as that user in the session's environment and is what Outputs, CreateOutput, Screenshot and Type
 * work through. Start keeps longer-running programs, which the destructor ends before sway.
 * unavailable_ holds the reason when the session could not be set up.
 */
#include "support/SwaySession.h"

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
// Bounds the start of sway and of clients, and each wait for sockets or a new output.
constexpr int kStartMs = 20000;
// Longest a single command run through setpriv may take before it is stopped and counted as
// failed.
constexpr int kCommandMs = 20000;

// The command line that runs a program as the user.
QStringList AsUser(const QString& program, const QStringList& args)
{
    // Arguments for setpriv, not its name: real and effective ids become the user's, supplementary
    // groups are dropped, then program and args follow.
    return QStringList{QString("--reuid=%1").arg(kUser), QString("--regid=%1").arg(kGroup), "--clear-groups",
                       program} +
           args;
}

} // namespace

SwaySession::SwaySession(const QStringList& configLines)
{
    // The first missing program ends the check, with its name in the reason.
    for (const char* program : {"sway", "swaymsg", "setpriv", "grim", "wtype"}) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            unavailable_ = QString("%1 is not installed").arg(program);
            return;
        }
    }
    if (!root_.isValid()) {
        unavailable_ = "no temporary folder";
        return;
    }
    // Launch may already have set a more precise reason; the generic one is used only otherwise.
    if (!Launch(configLines) && unavailable_.isEmpty())
        unavailable_ = "sway did not start";
}

SwaySession::~SwaySession()
{
    // Clients end first, while the compositor they are connected to still runs.
    for (auto& program : programs_)
        StopProcess(*program, 3000);
    StopProcess(sway_, 5000);
}

bool SwaySession::Launch(const QStringList& configLines)
{
    QDir root(root_.path());
    root.mkdir("home");
    root.mkdir("run");
    QFile config(root.filePath("config"));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    // No bar, no XWayland; every output small, which keeps pixman quick.
    const QStringList lines = QStringList{"xwayland disable", "output * mode 640x480"} + configLines;
    // One line per entry, ending in a newline; the caller's lines come after the defaults.
    config.write((lines.join('\n') + '\n').toUtf8());
    config.close();
    // chown needs root; every path must belong to the user because sway runs as that user and
    // creates its sockets in run.
    for (const QString& path : {root.path(), root.filePath("home"), root.filePath("run"), root.filePath("config")}) {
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
    // Runs true as the user to confirm setpriv can switch ids here, before sway is started.
    probe.start("setpriv", AsUser("true", {}));
    if (!probe.waitForFinished(kCommandMs) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        unavailable_ = "setpriv cannot run a program as an unprivileged user";
        return false;
    }

    // swaySocket_ is still empty here, so sway itself gets no SWAYSOCK.
    QProcessEnvironment environment = Environment();
    // Headless backend, software rendering with pixman, and no input devices required.
    environment.insert("WLR_BACKENDS", "headless");
    environment.insert("WLR_RENDERER", "pixman");
    environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    environment.remove("WAYLAND_DISPLAY");
    sway_.setProcessEnvironment(environment);
    sway_.setWorkingDirectory(root.filePath("home"));
    sway_.setProcessChannelMode(QProcess::MergedChannels);
    sway_.setStandardOutputFile(root.filePath("sway.log"));
    // sway runs as the user through setpriv with the config written above.
    sway_.start("setpriv", AsUser("sway", {"-c", root.filePath("config")}));
    if (!sway_.waitForStarted(kStartMs))
        return false;
    const QDir run(root.filePath("run"));
    const bool up = WaitFor(
        [&] {
            if (sway_.state() != QProcess::Running)
                return true;
            // QDir::System is needed because sockets are not regular files and the default filter
            // leaves them out.
            const QStringList sockets = run.entryList({"sway-ipc.*.sock"}, QDir::System);
            if (sockets.isEmpty() || !run.exists("wayland-1"))
                return false;
            // Stored before the probe so that Run's environment carries SWAYSOCK and swaymsg finds
            // the IPC socket.
            swaySocket_ = run.filePath(sockets.first());
            // Non-empty only when swaymsg exited with code 0, that is once sway's IPC answers.
            return !Run("swaymsg", {"-t", "get_version"}).isEmpty();
        },
        std::chrono::milliseconds(kStartMs));
    return up && sway_.state() == QProcess::Running;
}

QProcessEnvironment SwaySession::Environment() const
{
    // Built from nothing rather than the test's environment: only PATH is carried over, with a
    // fallback when it is unset.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    environment.insert("HOME", QDir(root_.path()).filePath("home"));
    environment.insert("XDG_RUNTIME_DIR", QDir(root_.path()).filePath("run"));
    environment.insert("WAYLAND_DISPLAY", "wayland-1");
    // SWAYSOCK is added only once Launch has found the IPC socket.
    if (!swaySocket_.isEmpty())
        environment.insert("SWAYSOCK", swaySocket_);
    return environment;
}

QString SwaySession::Home() const
{
    return QDir(root_.path()).filePath("home");
}

QByteArray SwaySession::Run(const QString& program, const QStringList& args) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    // Standard error goes to the test's own; standard output is captured and returned.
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

QStringList SwaySession::Outputs() const
{
    QStringList names;
    // An empty or unparsable reply yields an empty array and so no names.
    const QJsonArray outputs = QJsonDocument::fromJson(Run("swaymsg", {"-r", "-t", "get_outputs"})).array();
    for (const QJsonValue& output : outputs)
        names << output.toObject().value("name").toString();
    return names;
}

QString SwaySession::CreateOutput()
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

QProcess& SwaySession::Start(const QString& program, const QStringList& args)
{
    // Each process sits behind its own unique_ptr, so the returned reference stays valid as
    // programs_ grows; the session owns it until its destructor.
    programs_.push_back(std::make_unique<QProcess>());
    QProcess& process = *programs_.back();
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(Home());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start("setpriv", AsUser(program, args));
    // Whether it started is left to the caller, who can check the returned process's state.
    process.waitForStarted(kStartMs);
    return process;
}

QImage SwaySession::Screenshot(const QString& output) const
{
    // grim writes the output's PNG to standard output; a failed run gives an empty array, which
    // decodes to a null image.
    return QImage::fromData(Run("grim", {"-o", output, "-"}), "PNG");
}

bool SwaySession::Type(const QStringList& wtypeArgs) const
{
    // wtype succeeded exactly when Run returned something.
    return !Run("wtype", wtypeArgs).isEmpty();
}

bool SwaySession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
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
