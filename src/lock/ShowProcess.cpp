#include "lock/ShowProcess.h"

#include <csignal>
#include <sys/prctl.h>

namespace vantro {

namespace {

constexpr qint64 kMinuteMs = 60'000;
// A show that takes longer to end on request is killed.
constexpr int kStopWaitMs = 3000;

} // namespace

ShowProcess::ShowProcess(const QString& program, const QStringList& arguments,
                         const QProcessEnvironment& environment)
{
    process_.setProgram(program);
    process_.setArguments(arguments);
    environment_ = environment;
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Set in the child before it runs the show: the kernel ends it when the
    // process that keeps the lock dies, however that happens.
    process_.setChildProcessModifier([this] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (inChild)
            inChild();
    });
    restart_.setSingleShot(true);
    connect(&restart_, &QTimer::timeout, this, &ShowProcess::Launch);
    connect(&process_, &QProcess::finished, this, &ShowProcess::OnFinished);
    connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            OnFinished();
    });
    clock_.start();
}

ShowProcess::~ShowProcess()
{
    Stop();
}

void ShowProcess::Start()
{
    wanted_ = true;
    if (!Running() && !restart_.isActive())
        Launch();
}

void ShowProcess::Stop()
{
    wanted_ = false;
    restart_.stop();
    if (!Running())
        return;
    process_.terminate();
    if (!process_.waitForFinished(kStopWaitMs)) {
        process_.kill();
        process_.waitForFinished(kStopWaitMs);
    }
}

void ShowProcess::Kill()
{
    if (Running())
        process_.kill();
}

void ShowProcess::Launch()
{
    if (!wanted_ || Running())
        return;
    const qint64 now = clock_.elapsed();
    while (!recentStarts_.empty() && now - recentStarts_.front() >= kMinuteMs)
        recentStarts_.pop_front();
    if (recentStarts_.size() >= kStartsPerMinute) {
        // A show that keeps failing stays down for a while: the screen stays
        // black and locked meanwhile.
        restart_.start(static_cast<int>(recentStarts_.front() + kMinuteMs - now));
        return;
    }
    recentStarts_.push_back(now);
    ++starts_;
    QProcessEnvironment environment = environment_;
    if (beforeStart)
        beforeStart(environment);
    process_.setProcessEnvironment(environment);
    process_.start();
    if (afterStart)
        afterStart();
}

void ShowProcess::OnFinished()
{
    if (wanted_ && !restart_.isActive())
        restart_.start(0);
}

} // namespace vantro
