#include "platform/ScopedEnv.h"
#include "platform/posix/PosixPlatform.h"
#include "support/FakeScreenSaverBus.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantro {
namespace {

using test::FakeScreenSaver;
using test::PrivateBus;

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
