// The lock keeper on a compositor that offers ext-session-lock-v1 (our test
// compositor): it holds the session before it shows anything, and a keeper
// ended without the password leaves the session locked.
#include "wayland/LockCompositor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <functional>

namespace vantro::wayland {
namespace {

// Checks the condition, then sleeps 20 ms between checks. It returns true as soon as the condition
// holds, and false once the condition is still false at or past the steady-clock deadline.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(WaylandKeeper, LocksTheSessionFirstAndLeavesItLockedWhenEndedWithoutThePassword)
{
    // There are two test outputs, so the keeper must make one lock surface for each.
    LockCompositor compositor({{"TEST-1", 640, 480, 1}, {"TEST-2", 800, 600, 1}});
    // An empty socket name means the test compositor did not start.
    ASSERT_FALSE(compositor.Socket().empty()) << compositor.Error();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // XDG_RUNTIME_DIR is pointed at this owner-only directory below, so the keeper gets a runtime
    // directory of its own.
    ASSERT_TRUE(QDir(home.path()).mkdir("run"));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DISPLAY", QString::fromStdString(compositor.Socket()));
    environment.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    environment.insert("HOME", home.path());
    // With DISPLAY and QT_QPA_PLATFORM removed, the keeper is not sent to an X display or to a
    // forced Qt platform, so it uses the Wayland socket set above.
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    QProcess keeper;
    keeper.setProcessEnvironment(environment);
    keeper.setProcessChannelMode(QProcess::ForwardedChannels);
    keeper.start(VANTRO_LOCK_KEEPER, {"--show", VANTRO_ENGINE, "--exit-rules", "keyboard"});
    ASSERT_TRUE(keeper.waitForStarted());

    ASSERT_TRUE(WaitFor([&] { return compositor.Record().locked; }, std::chrono::seconds(15)))
        << "the keeper did not lock the session";
    const LockRecord locked = compositor.Record();
    ASSERT_EQ(locked.surfaces.size(), 2u);
    for (const LockSurfaceRecord& surface : locked.surfaces) {
        SCOPED_TRACE(surface.output);
        // No surface may commit before it acks its first configure, and every buffer must match
        // the size it was configured at.
        EXPECT_FALSE(surface.committedBeforeFirstAck);
        EXPECT_EQ(surface.mismatchedBuffers, 0);
        EXPECT_EQ(surface.bufferWidth, surface.configuredWidth);
        EXPECT_EQ(surface.bufferHeight, surface.configuredHeight);
    }
    EXPECT_EQ(keeper.state(), QProcess::Running);

    // A termination request is not the password: the keeper goes, the lock
    // stays with the compositor.
    keeper.terminate();
    ASSERT_TRUE(keeper.waitForFinished(15000));
    const LockRecord after = compositor.Settled();
    EXPECT_TRUE(after.clientGone);
    // The client is gone, yet the session stays locked: no unlock_and_destroy was sent and the
    // lock was not withdrawn.
    EXPECT_TRUE(after.locked);
    EXPECT_FALSE(after.unlockAndDestroy);
    EXPECT_FALSE(after.withdrawn);
}

} // namespace
} // namespace vantro::wayland
