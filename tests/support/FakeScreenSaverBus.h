#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QThread>

#include <mutex>
#include <vector>

namespace vantro::test {

// Stands in for the desktop's screen saver on a private bus. It lives on a
// thread of its own so that it can answer while the platform waits.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    std::vector<QString> Calls() const;

public slots:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);

private:
    mutable std::mutex mutex_;
    std::vector<QString> calls_;
};

// A session bus of the test's own (a dbus-daemon it starts and stops), with
// the service registered once asked.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& Address() const { return address_; }
    bool RegisterScreenSaver(FakeScreenSaver& service);

private:
    QProcess daemon_;
    QString address_;
    QThread serviceThread_;
};

} // namespace vantro::test
