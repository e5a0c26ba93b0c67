#include "builderapp/InstallJob.h"

#include "install/SaverInstaller.h"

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
    thread_.reset(QThread::create([this, saver = saverPath.toLocal8Bit().toStdString(),
                                   installName = name.toLocal8Bit().toStdString()] {
        try {
            SaverInstaller installer(InstallLayout::ForCurrentUser(launcher_.toLocal8Bit().toStdString()));
            installedPath_ = QString::fromLocal8Bit(installer.Install(saver, installName));
        } catch (const std::exception& e) {
            error_ = QString::fromLocal8Bit(e.what());
        }
    }));
    connect(thread_.get(), &QThread::finished, this, [this] {
        thread_->wait();
        thread_.reset();
        emit Finished();
    });
    thread_->start();
}

} // namespace vantro
