#include "support/PulseSession.h"

#include "support/StopProcess.h"
#include "support/XvfbSession.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

// The sound server and its recorder write out what they hold before they end.
constexpr int kGraceMs = 5000;

PulseSession::PulseSession()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Everything the daemon keeps (cookie, state) stays in the private folder.
    env.insert("XDG_RUNTIME_DIR", runtimeDir_.path());
    env.insert("HOME", runtimeDir_.path());
    env.insert("XDG_CONFIG_HOME", runtimeDir_.path());
    env.remove("PULSE_SERVER");
    daemon_.setProcessEnvironment(env);
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.setStandardOutputFile(runtimeDir_.filePath("daemon.log"));
    // No default script: only a null sink and a socket that needs no cookie.
    daemon_.start("pulseaudio", {"--daemonize=no", "-n", "--system=no", "--use-pid-file=no",
                                 "--exit-idle-time=-1", "--disable-shm=yes", "--log-target=stderr",
                                 "--load=module-null-sink sink_name=vsink rate=44100 channels=2",
                                 "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                                     runtimeDir_.filePath("native")});
    if (!daemon_.waitForStarted(5000))
        return;
    const bool ready = XvfbSession::WaitFor(
        [&] {
            return QFileInfo::exists(runtimeDir_.filePath("native")) || daemon_.state() != QProcess::Running;
        },
        std::chrono::seconds(15));
    if (!ready || !QFileInfo::exists(runtimeDir_.filePath("native")))
        StopProcess(daemon_, kGraceMs);
}

PulseSession::~PulseSession()
{
    StopProcess(recorder_, kGraceMs);
    StopProcess(daemon_, kGraceMs);
}

QString PulseSession::Server() const
{
    return "unix:" + runtimeDir_.filePath("native");
}

void PulseSession::UseInThisProcess() const
{
    qputenv("PULSE_SERVER", Server().toLocal8Bit());
}

QProcessEnvironment PulseSession::Environment(QProcessEnvironment env) const
{
    env.insert("PULSE_SERVER", Server());
    return env;
}

void PulseSession::StopServer()
{
    StopProcess(daemon_, kGraceMs);
}

bool PulseSession::StartRecording()
{
    // Straight into a file: a test that is busy for a while must not make
    // the recorder fall behind (the server would drop what it did not take).
    QFile::remove(RecordingPath());
    recorder_.setProcessEnvironment(Environment());
    recorder_.setStandardOutputFile(RecordingPath());
    recorder_.setStandardErrorFile(QProcess::nullDevice());
    recorder_.start("parec", {"--device=vsink.monitor", "--raw", "--format=s16le",
                              QString("--rate=%1").arg(kRecordRate), "--channels=1", "--latency-msec=20"});
    if (!recorder_.waitForStarted(5000))
        return false;
    // The recorder is ready once its stream runs: its first samples arrive.
    return XvfbSession::WaitFor([&] { return RecordedSeconds() > 0; }, std::chrono::seconds(10));
}

double PulseSession::RecordedSeconds() const
{
    return double(QFileInfo(RecordingPath()).size()) / 2 / kRecordRate;
}

std::vector<std::int16_t> PulseSession::StopRecording()
{
    StopProcess(recorder_, kGraceMs);
    QFile file(RecordingPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

QString PulseSession::RecordingPath() const
{
    return runtimeDir_.filePath("recording.raw");
}
