/*
 * Runs a build on a worker QThread. Start copies the document into snapshot_ and launches Run,
 * which checks the shown pictures and then writes the saver, reporting through Progress and
 * leaving its result in outcome_. Cancel only sets a flag, and the progress callbacks return that
 * flag's negation. When the thread finishes, ThreadEnded runs on this object's thread, drops the
 * thread and emits Finished, so Running() is already false for Finished's handlers.
 */
#include "builderapp/BuildJob.h"

#include "transition/loading/LoaderPictureChecker.h"
#include "text/SettingText.h"

namespace vantro {

BuildJob::BuildJob(const SaverDocument& document, QObject* parent) : QObject(parent), document_(document) {}

BuildJob::~BuildJob()
{
    if (thread_) {
        Cancel();
        thread_->wait();
    }
}

void BuildJob::Start(const QString& enginePath, const QString& outPath, bool checkPictures)
{
    Q_ASSERT_X(!thread_, "BuildJob::Start", "one build at a time");
    cancelled_ = false;
    outcome_ = BuildOutcome{};
    // The snapshot is taken on the calling thread before the worker starts; Run reads only the
    // snapshot, never document_.
    snapshot_ = document_.Snapshot();
    thread_.reset(QThread::create([this, engine = ToSettingText(enginePath),
                                   out = ToSettingText(outPath),
                                   checkPictures] { Run(engine, out, checkPictures); }));
    connect(thread_.get(), &QThread::finished, this, &BuildJob::ThreadEnded);
    thread_->start();
}

void BuildJob::Cancel()
{
    cancelled_ = true;
}

void BuildJob::Run(const std::string& enginePath, const std::string& outPath, bool checkPictures)
{
    try {
        if (checkPictures) {
            const LoaderPictureChecker checker;
            const auto problems =
                CheckPictures(snapshot_, checker, [this](std::size_t done, std::size_t total) {
                    emit Progress(tr("Checking pictures"), int(done), int(total));
                    return !cancelled_;
                });
            // Problems of pictures that are left out are dropped: only shown pictures stop the
            // build.
            for (const PictureProblem& problem : problems)
                if (snapshot_.Pictures()[problem.index].enabled)
                    outcome_.problems.push_back(problem);
            if (!outcome_.problems.empty()) {
                outcome_.result = BuildOutcome::Result::Unreadable;
                return;
            }
        }
        BuildRequest request;
        request.enginePath = enginePath;
        request.outPath = outPath;
        request.progress = [this](BuildStage stage, std::size_t done, std::size_t total) {
            emit Progress(stage == BuildStage::ReadingDates ? tr("Reading the photos' dates") : tr("Packing"),
                          int(done), int(total));
            return !cancelled_;
        };
        outcome_.summary = BuildSaver(snapshot_, request);
        outcome_.result = BuildOutcome::Result::Built;
    } catch (const WorkCancelled&) {
        outcome_.result = BuildOutcome::Result::Cancelled;
    } catch (const std::exception& e) {
        outcome_.result = BuildOutcome::Result::Failed;
        outcome_.message = QString::fromLocal8Bit(e.what());
    }
}

void BuildJob::ThreadEnded()
{
    // The thread has signalled finished but may still be winding down, so it is waited for before
    // it is destroyed.
    thread_->wait();
    thread_.reset();
    emit Finished();
}

} // namespace vantro
