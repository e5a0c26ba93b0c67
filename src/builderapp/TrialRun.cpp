/*
 * Runs a trial build of a saver full screen and deletes it afterwards. PrepareBuild clears any
 * earlier run, makes a fresh temporary folder and returns the path for the build to be written to.
 * Start then runs that path with /s. The folder is deleted and Ended emitted when the process
 * finishes or fails to start, or without Ended when Discard or the destructor ends the run.
 */
#include "builderapp/TrialRun.h"

#include <QDir>

namespace vantro {

namespace {

// How long Discard waits after terminate, and again after kill, so Discard can block for up to
// twice this.
constexpr int kCloseWaitMs = 5000;

} // namespace

TrialRun::TrialRun(QObject* parent) : QObject(parent) {}

TrialRun::~TrialRun()
{
    // Stops a run still going and deletes its folder, so no trial build outlives the object.
    Discard();
}

QString TrialRun::PrepareBuild(const QString& saverName)
{
    // Ends the previous run and deletes its folder before folder_ is replaced, so only one trial
    // build exists at a time.
    Discard();
    // QTemporaryDir makes its folder readable by its owner only.
    folder_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vantroscreen-try-XXXXXX");
    // When no folder can be made, the empty return tells the caller there is nowhere to build.
    if (!folder_->isValid()) {
        folder_.reset();
        return {};
    }
    QString name = saverName;
    // A slash would make the name a subfolder path; an empty name or one starting with a dot falls
    // back to "saver". For example "a/b" gives "a-b.scr" and ".." gives "saver.scr".
    name.replace('/', '-');
    if (name.isEmpty() || name.startsWith('.'))
        name = "saver";
    saverPath_ = folder_->filePath(name + ".scr");
    return saverPath_;
}

void TrialRun::Start()
{
    process_ = std::make_unique<QProcess>();
    // The saver's output goes straight to the builder's own stdout and stderr.
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    // The build is deleted only once the process has exited, so the running file is never removed
    // under it.
    connect(process_.get(), &QProcess::finished, this, [this] {
        folder_.reset();
        emit Ended();
    });
    connect(process_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failure to start is handled here, because Qt emits no finished signal for it;
        // other errors are left to the finished handler.
        if (error == QProcess::FailedToStart) {
            folder_.reset();
            emit Ended();
        }
    });
    process_->start(saverPath_, {"/s"});
}

void TrialRun::Discard()
{
    if (Running()) {
        // Cut before ending the process, so a Discard does not emit Ended.
        process_->disconnect(this);
        // terminate lets the saver run its close steps; kill is used only when it has not exited
        // within kCloseWaitMs.
        process_->terminate();
        if (!process_->waitForFinished(kCloseWaitMs)) {
            process_->kill();
            process_->waitForFinished(kCloseWaitMs);
        }
    }
    // The process goes before the folder, so its file is no longer in use when the folder is
    // deleted.
    process_.reset();
    folder_.reset();
}

} // namespace vantro
