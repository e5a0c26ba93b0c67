/*
 * Runs one install of a built saver on a worker thread and reports its installed path or error
 * once the thread has finished.
 */
#include "builderapp/InstallJob.h"

#include "install/SaverInstaller.h"
#include "text/SettingText.h"

namespace vantro {

InstallJob::InstallJob(QString launcher, QObject* parent) : QObject(parent), launcher_(std::move(launcher)) {}

InstallJob::~InstallJob()
{
    // An install is not stopped half way: every file it writes appears whole.
    if (thread_)
        thread_->wait();
}

void InstallJob::Start(const QString& saverPath, const QString& name)
{
    Q_ASSERT_X(!thread_, "InstallJob::Start", "one install at a time");
    installedPath_.clear();
    error_.clear();
    // The paths are converted before the thread starts; installedPath_ and error_ are written only
    // on the worker and are meant to be read after Finished.
    thread_.reset(QThread::create([this, saver = ToSettingText(saverPath),
                                   installName = ToSettingText(name)] {
        try {
            SaverInstaller installer(InstallLayout::ForCurrentUser(ToSettingText(launcher_)));
            installedPath_ = FromSettingText(installer.Install(saver, installName));
        } catch (const std::exception& e) {
            error_ = QString::fromLocal8Bit(e.what());
        }
    }));
    // The thread is reset before Finished is emitted, so Running is false in its handlers and one
    // may start another install.
    connect(thread_.get(), &QThread::finished, this, [this] {
        thread_->wait();
        thread_.reset();
        emit Finished();
    });
    thread_->start();
}

} // namespace vantro
