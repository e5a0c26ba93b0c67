#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <deque>
#include <functional>

namespace vantro {

// The show of a locked run (pictures, transitions, music, decoders) in a
// process of its own, so that nothing it does can end the lock: a show that
// crashes, is killed or ends by itself is started again, a few times a minute
// at most, while the lock goes on. It ends with this process: it is sent a
// termination request when this process dies in any way.
class ShowProcess : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStartsPerMinute = 3;

    ShowProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
    ~ShowProcess() override;

    void Start();
    // Ends the show and starts it no more: a termination request, then, when
    // it does not end within a few seconds, a kill.
    void Stop();
    // Kills a show that misbehaves while it runs; it is started again as
    // after a crash.
    void Kill();

    bool Running() const { return process_.state() != QProcess::NotRunning; }
    int Starts() const { return starts_; }

    // Before each start: what the show is to get in its environment beyond
    // what it was made with.
    std::function<void(QProcessEnvironment& environment)> beforeStart;
    // Each start just made (the child exists, or failed to).
    std::function<void()> afterStart;
    // In the child between fork and exec, after the parent-death signal is
    // set: it must allocate nothing.
    std::function<void()> inChild;

private:
    void Launch();
    void OnFinished();

    QProcess process_;
    QProcessEnvironment environment_;
    QTimer restart_;
    // When each start of the last minute was.
    std::deque<qint64> recentStarts_;
    QElapsedTimer clock_;
    int starts_ = 0;
    bool wanted_ = false;
};

} // namespace vantro
