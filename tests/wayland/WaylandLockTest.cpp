/*
 * Drives a WaylandDisplay client against the LockCompositor test compositor to check session
 * locking. It covers one lock surface per output, locking only once the compositor says so,
 * buffers at the configured size times the scale, outputs added while locked, locks the compositor
 * refuses or ends, unlocking, and a locker that goes away. Each Start makes a fresh compositor and
 * connects a new display to it. onCoverReady paints each cover solid unless paint_ is off, and an
 * unpainted cover keeps the compositor from locking. Until dispatches events in rounds while the
 * test polls the compositor's LockRecord.
 */
#include "wayland/LockCompositor.h"
#include "wayland/WaylandDisplay.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace vantro::wayland {
namespace {

// Two outputs, one of them at scale 2: lock surfaces are configured in
// surface coordinates, buffers are made in pixels.
const std::vector<TestOutput> kOutputs = {{"TEST-1", 640, 480, 1}, {"TEST-2", 1600, 1200, 2}};

// Fills the whole cover with one opaque colour and presents it with the full area as damage; it
// does nothing while the cover cannot present. The stride is width times 4 because each pixel is
// one 32-bit word.
void Paint(CoverSurface& cover)
{
    if (!cover.CanPresent())
        return;
    const int width = cover.Width();
    const int height = cover.Height();
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xff203040);
    const FrameView frame{pixels.data(), static_cast<std::size_t>(width) * 4, width, height};
    EXPECT_TRUE(cover.Present(frame, {{0, 0, width, height}})) << cover.Error();
}

// True only when the compositor has exactly count lock surfaces and each of them has acked at
// least one configure.
bool EveryLockSurfaceAcked(const LockRecord& record, std::size_t count)
{
    return record.surfaces.size() == count &&
           std::all_of(record.surfaces.begin(), record.surfaces.end(),
                       [](const LockSurfaceRecord& s) { return s.acks > 0; });
}

class WaylandLockTest : public ::testing::Test
{
protected:
    void SetUp() override { Start(); }

    void Start()
    {
        // The old display is dropped before the compositor it is connected to is replaced.
        display_.reset();
        compositor_ = std::make_unique<LockCompositor>(kOutputs);
        ASSERT_FALSE(compositor_->Socket().empty()) << compositor_->Error();
        display_ = std::make_unique<WaylandDisplay>();
        ASSERT_TRUE(display_->Connect(compositor_->Socket())) << display_->Error();
        // Set after Connect, so each cover made later is painted when ready, but only if paint_
        // holds at that moment.
        display_->onCoverReady = [this](CoverSurface& cover) {
            if (paint_)
                Paint(cover);
        };
    }

    // Handles the client's events until the condition holds; false when it
    // never does or the connection fails.
    template <typename Condition> bool Until(Condition condition)
    {
        // Runs at most 200 rounds of Dispatch(50), then checks the condition one last time.
        for (int round = 0; round < 200; ++round) {
            if (condition())
                return true;
            // A failed dispatch ends the wait and records a test failure with the display's error.
            if (!display_->Dispatch(50)) {
                ADD_FAILURE() << display_->Error();
                return false;
            }
        }
        return condition();
    }

    // Returns the lock only once the compositor has locked. It returns null, with a failure
    // recorded, when no lock was made or it never locked.
    SessionLock* LockAndWaitForLocked()
    {
        SessionLock* lock = display_->LockSession();
        EXPECT_NE(lock, nullptr) << display_->Error();
        if (lock && !Until([&] { return lock->IsLocked(); })) {
            ADD_FAILURE() << "not locked: " << lock->Error();
            return nullptr;
        }
        return lock;
    }

    std::unique_ptr<LockCompositor> compositor_;
    std::unique_ptr<WaylandDisplay> display_;
    bool paint_ = true;
};

TEST_F(WaylandLockTest, ASurfacePerOutputAndLockedOnlyOnceTheCompositorSaysSo)
{
    // Unpainted lock surfaces keep the compositor from locking.
    paint_ = false;
    int lockedCalls = 0;
    SessionLock* lock = display_->LockSession();
    ASSERT_NE(lock, nullptr) << display_->Error();
    lock->onLocked = [&] { ++lockedCalls; };
    // Once every surface has acked, the compositor has seen them all, so staying unlocked after
    // this is due only to the missing paint.
    ASSERT_TRUE(Until([&] { return EveryLockSurfaceAcked(compositor_->Record(), kOutputs.size()); }));
    // One dispatch with no wait takes in any event still queued, such as a locked event that must
    // not have come.
    ASSERT_TRUE(display_->Dispatch(0)) << display_->Error();
    EXPECT_EQ(lock->Current(), SessionLock::State::Asked);
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_EQ(lockedCalls, 0);
    ASSERT_EQ(display_->Covers().size(), kOutputs.size());

    // Painting every cover now lets the compositor lock, and onLocked must then fire exactly once.
    paint_ = true;
    for (CoverSurface* cover : display_->Covers())
        Paint(*cover);
    ASSERT_TRUE(Until([&] { return lock->IsLocked(); })) << lock->Error();
    EXPECT_EQ(lockedCalls, 1);
    const LockRecord record = compositor_->Record();
    EXPECT_TRUE(record.locked);
    // A multiset is used so that two surfaces on one output and none on the other cannot pass.
    std::multiset<std::string> outputs;
    for (const LockSurfaceRecord& surface : record.surfaces)
        outputs.insert(surface.output);
    EXPECT_EQ(outputs, (std::multiset<std::string>{"TEST-1", "TEST-2"}));
}

TEST_F(WaylandLockTest, BuffersComeAfterTheAckAtTheConfiguredSizeTimesTheScale)
{
    ASSERT_NE(LockAndWaitForLocked(), nullptr);
    struct Step
    {
        const char* name;
        const char* output;
        int width;
        int height;
    };
    // The first step changes nothing; each later step changes one output's mode and waits until
    // every buffer matches the expected pixel size.
    const Step steps[] = {
        {"as first configured", nullptr, 0, 0},
        {"a new mode at scale 2", "TEST-2", 1920, 1080},
        {"a new mode at scale 1", "TEST-1", 800, 600},
    };
    // Expected buffer sizes in pixels, by output name. TEST-2 at 1600x1200 and scale 2 is
    // configured in surface coordinates, yet its buffer must still be 1600x1200.
    std::map<std::string, std::pair<int, int>> expected;
    for (const TestOutput& output : kOutputs)
        expected[output.name] = {output.width, output.height};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.output) {
            compositor_->ChangeMode(step.output, step.width, step.height);
            // After a mode change, the new pixel size is what that output's buffer must show.
            expected[step.output] = {step.width, step.height};
        }
        const auto shown = [&] {
            const LockRecord record = compositor_->Record();
            return std::all_of(record.surfaces.begin(), record.surfaces.end(),
                               [&](const LockSurfaceRecord& s) {
                                   return std::pair(s.bufferWidth, s.bufferHeight) == expected[s.output];
                               });
        };
        ASSERT_TRUE(Until(shown));
        for (const LockSurfaceRecord& surface : compositor_->Record().surfaces) {
            SCOPED_TRACE(surface.output);
            EXPECT_FALSE(surface.committedBeforeFirstAck);
            // Every configure must have been acked, and the compositor may count no buffer as
            // mismatched.
            EXPECT_EQ(surface.acks, surface.configures);
            EXPECT_EQ(surface.mismatchedBuffers, 0);
        }
    }
}

TEST_F(WaylandLockTest, AnOutputAddedWhileLockedGetsALockSurface)
{
    SessionLock* lock = LockAndWaitForLocked();
    ASSERT_NE(lock, nullptr);
    // A third output appears while the lock is held. It must get a lock surface with a 1024x768
    // buffer, and the session must stay locked.
    compositor_->AddOutput({"TEST-3", 1024, 768, 1});
    const auto added = [&] {
        for (const LockSurfaceRecord& surface : compositor_->Record().surfaces) {
            if (surface.output == "TEST-3")
                return surface.bufferWidth == 1024 && surface.bufferHeight == 768;
        }
        return false;
    };
    ASSERT_TRUE(Until(added));
    EXPECT_TRUE(lock->IsLocked());
    // There are now three covers, one per output including the added one.
    EXPECT_EQ(display_->Covers().size(), 3u);
    EXPECT_TRUE(compositor_->Record().locked);
}

TEST_F(WaylandLockTest, ALockTheCompositorFinishesIsNoLongerHeldAndSaysWhy)
{
    struct Case
    {
        const char* name;
        bool lockedFirst;
        SessionLock::State state;
        const char* reason;
    };
    // In the refused case, the compositor refuses the lock before it is ever locked. In the ended
    // case, the lock is granted first and the compositor then ends it.
    const Case cases[] = {
        {"refused, as when another locker holds the session", false, SessionLock::State::Refused, "refused"},
        {"ended once locked, as when the compositor unlocked by itself", true, SessionLock::State::Ended,
         "ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh compositor and display.
        Start();
        if (!c.lockedFirst)
            compositor_->RefuseLocks();
        int lockedCalls = 0;
        int finishedCalls = 0;
        SessionLock* lock = display_->LockSession();
        ASSERT_NE(lock, nullptr) << display_->Error();
        lock->onLocked = [&] { ++lockedCalls; };
        lock->onFinished = [&] { ++finishedCalls; };
        if (c.lockedFirst) {
            ASSERT_TRUE(Until([&] { return lock->IsLocked(); }));
            compositor_->EndLock();
        }
        // Waits until the client no longer holds the lock, whichever way the compositor finished
        // it.
        ASSERT_TRUE(Until([&] { return !lock->IsHeld(); }));

        EXPECT_EQ(lock->Current(), c.state);
        EXPECT_FALSE(lock->IsLocked());
        EXPECT_EQ(lockedCalls, c.lockedFirst ? 1 : 0);
        // onFinished fires once in both cases, and onLocked fires only where the lock was granted
        // first.
        EXPECT_EQ(finishedCalls, 1);
        EXPECT_NE(lock->Error().find(c.reason), std::string::npos) << lock->Error();
        EXPECT_EQ(lock->Error().find('\n'), std::string::npos);
        // A finished lock cannot be unlocked.
        EXPECT_FALSE(lock->Unlock());
        // Its surfaces go, so nothing passes for a lock, and the lock is let
        // go of as the compositor asks: withdrawn if never locked, else
        // unlocked (the compositor's unlock, not ours).
        ASSERT_TRUE(Until([&] {
            const LockRecord record = compositor_->Record();
            return display_->Covers().empty() && (record.withdrawn || record.unlockAndDestroy);
        }));
        const LockRecord record = compositor_->Record();
        EXPECT_FALSE(record.locked);
        EXPECT_EQ(record.withdrawn, !c.lockedFirst);
        EXPECT_EQ(record.unlockAndDestroy, c.lockedFirst);
    }
}

TEST_F(WaylandLockTest, UnlockSendsUnlockAndDestroyOnlyOnceLocked)
{
    // With the covers unpainted, the lock stays asked, so Unlock can be tried before it is locked.
    paint_ = false;
    SessionLock* lock = display_->LockSession();
    ASSERT_NE(lock, nullptr) << display_->Error();
    ASSERT_TRUE(Until([&] { return EveryLockSurfaceAcked(compositor_->Record(), kOutputs.size()); }));
    // Before `locked` the compositor would take it as an error.
    EXPECT_FALSE(lock->Unlock());

    paint_ = true;
    for (CoverSurface* cover : display_->Covers())
        Paint(*cover);
    ASSERT_TRUE(Until([&] { return lock->IsLocked(); }));
    // Being locked does not by itself send an unlock.
    EXPECT_FALSE(compositor_->Record().unlockAndDestroy);

    EXPECT_TRUE(lock->Unlock());
    EXPECT_EQ(lock->Current(), SessionLock::State::Unlocked);
    // After Unlock the compositor must receive unlock_and_destroy, and then every lock surface
    // must be destroyed.
    ASSERT_TRUE(Until([&] { return compositor_->Record().unlockAndDestroy; }));
    ASSERT_TRUE(Until([&] {
        const LockRecord record = compositor_->Record();
        return std::all_of(record.surfaces.begin(), record.surfaces.end(),
                           [](const LockSurfaceRecord& s) { return s.destroyed; });
    }));
    EXPECT_FALSE(compositor_->Record().locked);
    // The covers go with the lock.
    EXPECT_TRUE(display_->Covers().empty());
}

TEST_F(WaylandLockTest, ALockerGoneAfterLockedLeavesTheSessionLocked)
{
    // Disconnect calls Disconnect, Destroyed destroys the display, and ConnectionCut shuts the
    // socket down first and then destroys the display.
    enum class Going { Disconnect, Destroyed, ConnectionCut };
    struct Case
    {
        const char* name;
        bool lockedFirst;
        Going going;
    };
    const Case cases[] = {
        {"disconnects once locked", true, Going::Disconnect},
        {"is destroyed once locked", true, Going::Destroyed},
        // As when it crashes: the compositor hears nothing more.
        {"loses its connection once locked", true, Going::ConnectionCut},
        {"disconnects before locked", false, Going::Disconnect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        // Covers are painted only in the cases that lock first; unpainted covers keep the lock
        // asked.
        paint_ = c.lockedFirst;
        SessionLock* lock = display_->LockSession();
        ASSERT_NE(lock, nullptr) << display_->Error();
        if (c.lockedFirst)
            ASSERT_TRUE(Until([&] { return lock->IsLocked(); }));
        else
            ASSERT_TRUE(Until([&] { return EveryLockSurfaceAcked(compositor_->Record(), kOutputs.size()); }));

        // A second handle keeps the connection open until the compositor has
        // read all the client sent on its way out.
        const int kept = dup(display_->Fd());
        ASSERT_GE(kept, 0);
        // shutdown acts on the socket rather than the descriptor, so it cuts the connection for
        // both handles and nothing more reaches the compositor.
        if (c.going == Going::ConnectionCut)
            shutdown(kept, SHUT_RDWR);
        if (c.going == Going::Disconnect)
            display_->Disconnect();
        else
            display_.reset();
        // Settled is called once while the duplicate still holds the socket open, and again after
        // it is closed. Only the second record is checked.
        compositor_->Settled();
        close(kept);
        const LockRecord record = compositor_->Settled();

        EXPECT_TRUE(record.clientGone);
        // A granted lock stays locked with no client, while a lock that was never granted does
        // not.
        EXPECT_EQ(record.locked, c.lockedFirst);
        EXPECT_FALSE(record.unlockAndDestroy);
        // Withdrawn only while that is allowed.
        EXPECT_EQ(record.withdrawn, !c.lockedFirst);
    }
}

} // namespace
} // namespace vantro::wayland
