#pragma once

#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

namespace vantro {

// Installs a built saver for the person who runs the builder (copied to the
// savers folder, added to xscreensaver's list, a desktop entry), on a thread
// of its own: a saver of a few gigabytes takes a while to copy.
class InstallJob : public QObject
{
    Q_OBJECT

public:
    // launcher: the program desktop entries start savers with.
    explicit InstallJob(QString launcher, QObject* parent = nullptr);
    ~InstallJob() override;

    void Start(const QString& saverPath, const QString& name);
    bool Running() const { return thread_ != nullptr; }
    // After Finished: the installed saver's path, or why it was not installed.
    const QString& InstalledPath() const { return installedPath_; }
    const QString& Error() const { return error_; }

signals:
    void Finished();

private:
    QString launcher_;
    std::unique_ptr<QThread> thread_;
    QString installedPath_;
    QString error_;
};

} // namespace vantro
