#pragma once

#include "builder/PictureCheck.h"
#include "builder/SaverDocument.h"
#include "builder/SaverWriter.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace vantro {

// What a build came to.
struct BuildOutcome
{
    enum class Result {
        Built,
        Cancelled,
        Failed,     // message says why
        Unreadable, // problems name shown pictures the engine cannot read; nothing was written
    };
    Result result = Result::Failed;
    QString message;
    std::vector<PictureProblem> problems; // indexes into Snapshot()
    BuildSummary summary;
};

// Builds a saver file from the document on a thread of its own: first every
// shown picture is read by the engine's loader, then the saver is written.
// The build works on a snapshot taken when it starts, so the window stays
// responsive, its document may change meanwhile, and it may cancel; a
// cancelled or failed build leaves no file.
class BuildJob : public QObject
{
    Q_OBJECT

public:
    explicit BuildJob(const SaverDocument& document, QObject* parent = nullptr);
    // Cancels a build under way and waits for it.
    ~BuildJob() override;

    // Starts building the document as it is now (not while a build runs).
    // With checkPictures false the pictures are taken as they are (they were
    // checked before).
    void Start(const QString& enginePath, const QString& outPath, bool checkPictures = true);
    // Asks the build to stop at its next step.
    void Cancel();
    bool Running() const { return thread_ != nullptr; }
    const BuildOutcome& Outcome() const { return outcome_; }
    // The document the last build started with.
    const SaverDocument& Snapshot() const { return snapshot_; }

signals:
    // What is being done, and how far it has come (of total).
    void Progress(const QString& what, int done, int total);
    void Finished();

private:
    void Run(const std::string& enginePath, const std::string& outPath, bool checkPictures);
    void ThreadEnded();

    const SaverDocument& document_;
    // Read by the build's thread alone while it runs.
    SaverDocument snapshot_;
    std::unique_ptr<QThread> thread_;
    std::atomic<bool> cancelled_{false};
    BuildOutcome outcome_;
};

} // namespace vantro
