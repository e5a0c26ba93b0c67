#include "platform/ScopedEnv.h"
#include "platform/posix/PosixPlatform.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace vantro {
namespace {

// Stands in for the desktop's screen saver on a private bus. It lives on a
// thread of its own so that it can answer while the platform waits.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    std::vector<QString> Calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("Inhibit " + application + ": " + reason);
        return 4711;
    }
    void UnInhibit(uint cookie)
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("UnInhibit " + QString::number(cookie));
    }

private:
    mutable std::mutex mutex_;
    std::vector<QString> calls_;
};

// A session bus of the test's own, with the service registered once asked.
class PrivateBus
{
public:
    PrivateBus()
    {
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(10000))
            address_ = QString::fromLatin1(daemon_.readLine().trimmed());
    }
    ~PrivateBus()
    {
        if (serviceThread_.isRunning()) {
            serviceThread_.quit();
            serviceThread_.wait();
        }
        QDBusConnection::disconnectFromBus("fake-screensaver");
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    const QString& Address() const { return address_; }

    bool RegisterScreenSaver(FakeScreenSaver& service)
    {
        QDBusConnection connection = QDBusConnection::connectToBus(address_, "fake-screensaver");
        service.moveToThread(&serviceThread_);
        serviceThread_.start();
        return connection.registerObject("/org/freedesktop/ScreenSaver", &service,
                                         QDBusConnection::ExportAllSlots) &&
               connection.registerService("org.freedesktop.ScreenSaver");
    }

private:
    QProcess daemon_;
    QString address_;
    QThread serviceThread_;
};

TEST(PosixPlatformScreenSaver, InhibitsTheDesktopsScreenSaverWhileRunning)
{
    {
        // No session bus known: nothing is started to find one.
        ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
        ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
        PosixPlatform platform;
        platform.SetScreenSaverRunning(true);
        platform.SetScreenSaverRunning(false);
    }

    PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    // The process's session bus is made on first use: from here on it is
    // the private one.
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().toLatin1().constData());
    {
        // The bus is there, the service is not: nothing happens.
        PosixPlatform platform;
        platform.SetScreenSaverRunning(true);
        platform.SetScreenSaverRunning(false);
    }

    FakeScreenSaver service;
    ASSERT_TRUE(bus.RegisterScreenSaver(service));
    PosixPlatform platform;
    platform.SetScreenSaverRunning(true);
    platform.SetScreenSaverRunning(true); // already inhibited
    platform.SetScreenSaverRunning(false);
    platform.SetScreenSaverRunning(false); // nothing left to give back
    const std::vector<QString> expected = {"Inhibit vantroscreen: A screen saver is running",
                                           "UnInhibit 4711"};
    EXPECT_EQ(service.Calls(), expected);
}

} // namespace
} // namespace vantro

#include "ScreenSaverInhibitTest.moc"
