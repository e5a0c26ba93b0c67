/*
 * Checks ChooseWaylandLock against sets of offered protocols. The session lock wins whenever it is
 * offered; a layer shell with an input inhibitor gives inhibited overlays; and any other mix gives
 * no lock together with a reason.
 */
#include "waylandlock/WaylandLockKind.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

struct LockCase
{
    const char* name;
    bool sessionLock;
    std::uint32_t layerShellVersion;
    bool inputInhibitor;
    std::optional<WaylandLockKind> expected;
};

TEST(WaylandLockKind, TakesTheSessionLockFirstAndNeverALockThatHoldsNothing)
{
    const LockCase cases[] = {
        {"everything", true, 4, true, WaylandLockKind::SessionLock},
        {"session lock alone", true, 0, false, WaylandLockKind::SessionLock},
        {"sway 1.7", false, 4, true, WaylandLockKind::InhibitedOverlays},
        {"layer shell without inhibitor", false, 4, false, std::nullopt},
        {"inhibitor without layer shell", false, 0, true, std::nullopt},
        {"weston", false, 0, false, std::nullopt},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        wayland::Offers offers;
        offers.sessionLock = c.sessionLock;
        offers.layerShellVersion = c.layerShellVersion;
        offers.inputInhibitor = c.inputInhibitor;
        std::string reason;
        // A reason is written exactly when no lock is chosen. The cases without a layer shell give
        // its version as 0.
        EXPECT_EQ(ChooseWaylandLock(offers, reason), c.expected);
        EXPECT_EQ(reason.empty(), c.expected.has_value()) << reason;
    }
}

} // namespace
} // namespace vantro
