#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

// Runs a program as an unprivileged user when the test runs as root, as
// xscreensaver refuses to run hacks for root.
class Unprivileged
{
public:
    Unprivileged()
    {
        if (::geteuid() != 0)
            return;
        if (QStandardPaths::findExecutable("setpriv").isEmpty())
            reason = "running as root and setpriv is missing";
    }
    QString reason;
    bool AsRoot() const { return ::geteuid() == 0; }

    // The command line that runs program with args as that user.
    QStringList Command(const QString& program, const QStringList& args) const
    {
        if (!AsRoot())
            return QStringList{program} + args;
        return QStringList{"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program} + args;
    }

    void Start(QProcess& process, const QString& program, const QStringList& args) const
    {
        QStringList command = Command(program, args);
        const QString first = command.takeFirst();
        process.start(first, command);
    }

    // Hands a file or folder to that user.
    void Give(const QString& path) const
    {
        if (AsRoot()) {
            EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
        }
    }
};
