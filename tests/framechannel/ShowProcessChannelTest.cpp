/*
 * Runs the show in a forked child, which opens the inherited show end, sends one drawn frame and
 * then exits or kills itself. The keeper in the parent reads until ReadMessages fails on the
 * hang-up. It must still hold the frame sent before the child ended. Reopen then gives a next,
 * in-process show a fresh channel on the same frames, which keep the old pixels until that show
 * draws.
 */
#include "ChannelTestFrames.h"
#include "framechannel/FrameReceiver.h"
#include "framechannel/FrameSender.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantro::framechannel {
namespace {

using wayland::PixelRect;

constexpr PixelRect kDrawn{2, 1, 9, 5};
constexpr int kSeed = 7;

// How the show in the child ends once its frame is sent.
enum class ShowEnds { Exits, IsKilled };

struct ShowEndCase
{
    const char* name;
    ShowEnds end;
};

// The child's whole life: no test framework here, only an exit status.
[[noreturn]] void RunShow(const ChannelDescription& inherited, ShowEnds end)
{
    // The child reports only through its exit status: 2 if Open failed, 3 if Send failed. The
    // parent's waitpid check turns either one into a failure.
    std::string error;
    std::unique_ptr<FrameSender> show = FrameSender::Open(inherited, error);
    if (!show)
        _exit(2);
    show->Changed(0, {kDrawn});
    test::DrawPattern(show->Frame(0), kDrawn, kSeed);
    if (!show->Send(0))
        _exit(3);
    // Killing the child right after Send checks that an abrupt end still leaves the already-sent
    // frame with the keeper, just as a clean exit does.
    if (end == ShowEnds::IsKilled)
        raise(SIGKILL);
    _exit(0);
}

class ShowProcessChannelTest : public ::testing::TestWithParam<ShowEndCase>
{
};

TEST_P(ShowProcessChannelTest, TheKeeperGetsTheFrameThenTheHangUpAndReopensForTheNextShow)
{
    std::string error;
    std::unique_ptr<FrameReceiver> keeper = FrameReceiver::Create({{16, 8}}, error);
    ASSERT_TRUE(keeper) << error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // After fork the child holds its own copies of the keeper's descriptors, so it passes ShowEnd
    // as it is, with no InheritedCopy.
    if (child == 0)
        RunShow(keeper->ShowEnd(), GetParam().end);
    keeper->ShowStarted();

    // ReadMessages keeps returning true while the channel is open, and poll blocks until more
    // arrives. The loop ends only when the child's hang-up makes ReadMessages fail.
    while (keeper->ReadMessages()) {
        pollfd watch = {keeper->Fd(), POLLIN, 0};
        ASSERT_EQ(poll(&watch, 1, -1), 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam().end == ShowEnds::Exits)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    else
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The end reason records the hang-up, yet the change read before it is kept and still shown.
    EXPECT_NE(keeper->EndReason().find("closed the frame channel"), std::string::npos) << keeper->EndReason();
    ASSERT_TRUE(keeper->HasChange(0));
    EXPECT_EQ(test::RectValues(keeper->Damage(0)), test::RectValues({kDrawn}));
    EXPECT_TRUE(test::ShowsPattern(keeper->Frame(0), kDrawn, kSeed, 0));
    // Presenting after the show is gone acknowledges nothing and harms nothing.
    keeper->Presented(0);

    // The next show gets a channel of its own on the same frame, which keeps
    // the last show's pixels until it draws.
    ASSERT_TRUE(keeper->Reopen(error)) << error;
    // This show lives in the parent, so it needs duplicates of the new show end, as in the
    // in-process fixture.
    std::unique_ptr<FrameSender> next = FrameSender::Open(test::InheritedCopy(keeper->ShowEnd()), error);
    ASSERT_TRUE(next) << error;
    keeper->ShowStarted();
    // Reopen and ShowStarted leave the frame as it was, with the previous show's pattern still in
    // place.
    EXPECT_TRUE(test::ShowsPattern(keeper->Frame(0), kDrawn, kSeed, 0));
    const PixelRect corner{0, 0, 1, 1};
    next->Changed(0, {corner});
    test::DrawPattern(next->Frame(0), corner, kSeed + 1);
    ASSERT_TRUE(next->Send(0));
    ASSERT_TRUE(keeper->ReadMessages()) << keeper->EndReason();
    ASSERT_TRUE(keeper->HasChange(0));
    EXPECT_EQ(keeper->Frame(0).pixels[0], test::PatternPixel(0, 0, kSeed + 1));
}

INSTANTIATE_TEST_SUITE_P(Ends, ShowProcessChannelTest,
                         ::testing::Values(ShowEndCase{"Exits", ShowEnds::Exits},
                                           ShowEndCase{"IsKilled", ShowEnds::IsKilled}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vantro::framechannel
