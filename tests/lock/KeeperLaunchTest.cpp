// The lock keeper's command line, as the engine writes it and the keeper reads it.
#include "lock/KeeperLaunch.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

TEST(KeeperLaunch, EveryCombinationOfExitRulesComesBackAsItWasWritten)
{
    // Five rules, one bit each, so 0 to 31 covers every combination.
    for (int bits = 0; bits < 32; ++bits) {
        const ExitRules rules{.onlyEscKey = (bits & 1) != 0,
                              .showCursor = (bits & 2) != 0,
                              .keyboardPress = (bits & 4) != 0,
                              .mouseMove = (bits & 8) != 0,
                              .mousePress = (bits & 16) != 0};
        // A saver path with a blank, which must come back as one argument.
        const KeeperCommandLine written{"/home/ann/My Savers/beach.scr", rules};
        const std::optional<KeeperCommandLine> read = ParseKeeperArguments(KeeperArguments(written));
        // The encoded rules are printed on failure to tell the failing combination apart.
        ASSERT_TRUE(read) << EncodeExitRules(rules);
        EXPECT_EQ(read->saver, written.saver);
        EXPECT_EQ(read->exitRules, rules) << EncodeExitRules(rules);
    }
    // Set rules are joined by commas without spaces, in that order.
    EXPECT_EQ(EncodeExitRules(ExitRules{.keyboardPress = true, .mousePress = true}), "keyboard,mouse-press");
}

TEST(KeeperLaunch, ACommandLineThatIsNotTheEnginesIsRefused)
{
    // Empty, a missing option, an empty saver path, an unknown rule, a trailing comma, a repeated
    // option, an extra option at the end, and one before the others.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"--show", "/s.scr"},
        {"--exit-rules", "keyboard"},
        {"--show", "", "--exit-rules", "keyboard"},
        {"--show", "/s.scr", "--exit-rules", "keyboard,telepathy"},
        {"--show", "/s.scr", "--exit-rules", "keyboard,"},
        {"--show", "/s.scr", "--exit-rules", "keyboard", "--show", "/t.scr"},
        {"--show", "/s.scr", "--exit-rules", "keyboard", "--module-folder"},
        {"--module-folder", "/tmp/evil", "--show", "/s.scr", "--exit-rules", "keyboard"},
    };
    for (const std::vector<std::string>& arguments : refused)
        EXPECT_FALSE(ParseKeeperArguments(arguments)) << testing::PrintToString(arguments);
}

} // namespace
} // namespace vantro
