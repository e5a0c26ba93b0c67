/*
 * FakeScreenSaver records every D-Bus call under a mutex, because its slots run on the service
 * thread while tests read Calls from their own. PrivateBus starts a dbus-daemon, reads the bus
 * address it prints, and exports the service at the standard path and name.
 */
#include "support/FakeScreenSaverBus.h"

#include <QDBusConnection>

namespace vantro::test {

std::vector<QString> FakeScreenSaver::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

uint FakeScreenSaver::Inhibit(const QString& application, const QString& reason)
{
    std::lock_guard lock(mutex_);
    calls_.push_back("Inhibit " + application + ": " + reason);
    // Every Inhibit returns the same cookie, and UnInhibit records whatever cookie it is given.
    return 4711;
}

void FakeScreenSaver::UnInhibit(uint cookie)
{
    std::lock_guard lock(mutex_);
    calls_.push_back("UnInhibit " + QString::number(cookie));
}

PrivateBus::PrivateBus()
{
    daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    // If the daemon fails to start or print within these timeouts, address_ stays empty.
    if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(10000))
        address_ = QString::fromLatin1(daemon_.readLine().trimmed());
}

PrivateBus::~PrivateBus()
{
    // The service thread is stopped before the named connection is dropped and the daemon is
    // killed.
    if (serviceThread_.isRunning()) {
        serviceThread_.quit();
        serviceThread_.wait();
    }
    QDBusConnection::disconnectFromBus("fake-screensaver");
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

bool PrivateBus::RegisterScreenSaver(FakeScreenSaver& service)
{
    QDBusConnection connection = QDBusConnection::connectToBus(address_, "fake-screensaver");
    // The object moves to the thread before the thread starts, so its slots are served there.
    service.moveToThread(&serviceThread_);
    serviceThread_.start();
    return connection.registerObject("/org/freedesktop/ScreenSaver", &service,
                                     QDBusConnection::ExportAllSlots) &&
           connection.registerService("org.freedesktop.ScreenSaver");
}

} // namespace vantro::test
