#pragma once

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace vantro {

// A saver tried full screen from a build of its own: built into a private
// folder, run with /s, and deleted with its folder when the run ends.
class TrialRun : public QObject
{
    Q_OBJECT

public:
    explicit TrialRun(QObject* parent = nullptr);
    // Ends a run still going (the saver's termination request runs its
    // close steps) and deletes the build.
    ~TrialRun() override;

    // A fresh private place for the build, named after the saver; empty when
    // no private folder can be made. The last one is deleted.
    QString PrepareBuild(const QString& saverName);
    // Runs the build made at the path PrepareBuild gave.
    void Start();
    bool Running() const { return process_ && process_->state() != QProcess::NotRunning; }

    // Ends a run still going and deletes the build (a build that was not run, say).
    void Discard();

signals:
    // The run ended and its build is gone.
    void Ended();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QProcess> process_;
    QString saverPath_;
};

} // namespace vantro
