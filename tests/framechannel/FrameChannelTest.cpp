/*
 * Joins a FrameReceiver (the keeper) and a FrameSender (the show) in one process over two outputs,
 * 20x10 and 5x4. The show notes changed rectangles with Changed, draws them into its shared frame
 * and sends. The keeper reads the message, exposes the damage and pixels, and acknowledges with
 * Presented. The show must read that acknowledgement before it may write the output again. SetUp
 * must run Create, then Open on a copy of ShowEnd, then ShowStarted. The cases cover the hand-off
 * cycle, how damage is gathered, and a resize arriving at each stage of the cycle.
 */
#include "ChannelTestFrames.h"
#include "framechannel/FrameReceiver.h"
#include "framechannel/FrameSender.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantro::framechannel {
namespace {

using test::DrawPattern;
using test::RectValues;
using test::ShowsPattern;
using wayland::PixelRect;
using Rects = std::vector<std::array<int, 4>>;

// A keeper with a show of its own in this process, on two outputs.
class FrameChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        keeper_ = FrameReceiver::Create({{20, 10}, {5, 4}}, error);
        ASSERT_TRUE(keeper_) << error;
        // The show opens duplicates of the keeper's show end, as a child would inherit them, so
        // that the show closing its descriptors leaves the keeper's own open.
        show_ = FrameSender::Open(test::InheritedCopy(keeper_->ShowEnd()), error);
        ASSERT_TRUE(show_) << error;
        keeper_->ShowStarted();
    }

    // The show draws the seed's pattern where it noted changes and sends them.
    void DrawAndSend(int output, int seed)
    {
        // Only the rectangles the show recorded through Changed are drawn. The keeper should
        // therefore find the pattern there and untouched pixels everywhere else.
        for (const PixelRect& rect : show_->Damage(output))
            DrawPattern(show_->Frame(output), rect, seed);
        ASSERT_TRUE(show_->Send(output));
    }

    std::unique_ptr<FrameReceiver> keeper_;
    std::unique_ptr<FrameSender> show_;
};

TEST_F(FrameChannelTest, TheKeeperSeesWhatTheShowDrewAndTheAcknowledgementFreesTheFrame)
{
    const PixelRect drawn{3, 2, 6, 4};
    show_->Changed(0, {drawn});
    DrawAndSend(0, 1);
    // The hold after a send is per output: output 0 waits for its acknowledgement, while the
    // untouched output 1 stays writable.
    EXPECT_FALSE(show_->CanWrite(0));
    EXPECT_TRUE(show_->CanWrite(1));

    ASSERT_TRUE(keeper_->ReadMessages());
    ASSERT_TRUE(keeper_->HasChange(0));
    EXPECT_FALSE(keeper_->HasChange(1));
    EXPECT_EQ(RectValues(keeper_->Damage(0)), (Rects{{3, 2, 6, 4}}));
    // The comparison expects 0 outside the drawn rectangle, so a newly created frame must read as
    // all zero.
    EXPECT_TRUE(ShowsPattern(keeper_->Frame(0), drawn, 1, 0));

    // Changes while the keeper presents gather; none is sent until it is done.
    show_->Changed(0, {{0, 0, 2, 2}});
    show_->Changed(0, {{18, 8, 2, 2}});
    // Send is refused while the earlier frame is unacknowledged, and the two changes stay gathered
    // on the show's side. Reading with nothing from the keeper succeeds but does not free the
    // frame.
    EXPECT_FALSE(show_->Send(0));
    ASSERT_TRUE(show_->ReadMessages());
    EXPECT_FALSE(show_->CanWrite(0));

    // Presented clears the keeper's change and sends the acknowledgement, which the show only
    // picks up on its next ReadMessages.
    keeper_->Presented(0);
    EXPECT_FALSE(keeper_->HasChange(0));
    ASSERT_TRUE(show_->ReadMessages());
    ASSERT_TRUE(show_->CanWrite(0));
    DrawAndSend(0, 2);

    ASSERT_TRUE(keeper_->ReadMessages());
    ASSERT_TRUE(keeper_->HasChange(0));
    EXPECT_EQ(RectValues(keeper_->Damage(0)), (Rects{{0, 0, 2, 2}, {18, 8, 2, 2}}));
    EXPECT_EQ(keeper_->Frame(0).pixels[0], test::PatternPixel(0, 0, 2));
    // Indexing the pixels flat as y * 20 + x treats rows as 20 pixels apart. Index 199 is (19, 9),
    // the last pixel of the 20x10 frame, inside the second rectangle.
    EXPECT_EQ(keeper_->Frame(0).pixels[9 * 20 + 19], test::PatternPixel(19, 9, 2));
}

struct GatherCase
{
    const char* name;
    std::vector<PixelRect> changes;
    Rects gathered;
};

class GatheredDamageTest : public FrameChannelTest, public ::testing::WithParamInterface<GatherCase>
{
};

// Makes 1x1 rectangles in row order across the 20-wide frame. For example, i = 21 gives {1, 1, 1,
// 1}, and 65 dots fill rows 0 to 2 plus the first five pixels of row 3.
std::vector<PixelRect> Dots(int count)
{
    std::vector<PixelRect> dots;
    for (int i = 0; i < count; ++i)
        dots.push_back({i % 20, i / 20, 1, 1});
    return dots;
}

TEST_P(GatheredDamageTest, ArrivesAsTheShowGatheredIt)
{
    // The show gathers changes as they are noted, so its own Damage already matches what the
    // keeper should receive.
    show_->Changed(0, GetParam().changes);
    EXPECT_EQ(RectValues(show_->Damage(0)), GetParam().gathered);
    DrawAndSend(0, 3);
    ASSERT_TRUE(keeper_->ReadMessages());
    EXPECT_EQ(RectValues(keeper_->Damage(0)), GetParam().gathered);
}

// Clipping to the 20x10 frame turns {-2, -3, 5, 5} into {0, 0, 3, 2} (-2 + 5 = 3, -3 + 5 = 2) and
// {18, 9, 10, 10} into {18, 9, 2, 1}. A rectangle inside another, or a repeated one, is dropped.
// Exactly 64 dots travel unchanged, but 65 collapse to their bounds {0, 0, 20, 4}, since row 3 is
// the last one touched.
INSTANTIATE_TEST_SUITE_P(
    Changes, GatheredDamageTest,
    ::testing::Values(
        GatherCase{"ClippedToTheFrame", {{-2, -3, 5, 5}, {18, 9, 10, 10}}, {{0, 0, 3, 2}, {18, 9, 2, 1}}},
        GatherCase{"InsideAnotherDropped", {{2, 2, 8, 5}, {3, 3, 2, 2}, {2, 2, 8, 5}}, {{2, 2, 8, 5}}},
        GatherCase{"AsManyAsAMessageTakes", Dots(64), RectValues(Dots(64))},
        GatherCase{"MoreMergedIntoTheirBounds", Dots(65), {{0, 0, 20, 4}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Where the frame's one change is when the keeper remakes it.
enum class ChangeAt { Nowhere, OnItsWay, HeldByTheKeeper, AcknowledgementOnItsWay };

struct ResizeCase
{
    const char* name;
    ChangeAt change;
};

class ResizeTest : public FrameChannelTest, public ::testing::WithParamInterface<ResizeCase>
{
};

// Each case puts one change at a different stage before the keeper resizes: none, sent but unread,
// read by the keeper, or acknowledged with the acknowledgement still unread. In every case the
// keeper drops the change and the show hears of the new size. The show must then redraw the whole
// 12x9 frame, and only that reaches the keeper.
TEST_P(ResizeTest, TheShowDrawsTheNewFrameWholeAndTheKeeperSeesOnlyThat)
{
    const ChangeAt change = GetParam().change;
    if (change != ChangeAt::Nowhere) {
        show_->Changed(0, {{0, 0, 4, 4}});
        DrawAndSend(0, 4);
    }
    if (change == ChangeAt::HeldByTheKeeper || change == ChangeAt::AcknowledgementOnItsWay) {
        ASSERT_TRUE(keeper_->ReadMessages());
    }
    if (change == ChangeAt::AcknowledgementOnItsWay)
        keeper_->Presented(0);

    std::string error;
    ASSERT_TRUE(keeper_->Resize(0, 12, 9, error)) << error;
    EXPECT_FALSE(keeper_->HasChange(0));
    int resized = -1;
    // The handler is set after Resize but before the show reads, because the resize reaches the
    // show only through ReadMessages.
    show_->onResized = [&](int output) { resized = output; };
    ASSERT_TRUE(show_->ReadMessages()) << show_->EndReason();

    EXPECT_EQ(resized, 0);
    EXPECT_EQ(show_->Frame(0).width, 12);
    EXPECT_EQ(show_->Frame(0).height, 9);
    ASSERT_TRUE(show_->CanWrite(0));
    // Damage is the whole new frame, {0, 0, 12, 9}, whatever was pending before. That holds even
    // when an acknowledgement for the old frame is still queued.
    EXPECT_EQ(RectValues(show_->Damage(0)), (Rects{{0, 0, 12, 9}}));
    DrawAndSend(0, 5);

    ASSERT_TRUE(keeper_->ReadMessages()) << keeper_->EndReason();
    ASSERT_TRUE(keeper_->HasChange(0));
    EXPECT_EQ(RectValues(keeper_->Damage(0)), (Rects{{0, 0, 12, 9}}));
    EXPECT_EQ(keeper_->Frame(0).width, 12);
    // The rectangle covers the whole frame, so the `outside` value of 0 is never compared here.
    EXPECT_TRUE(ShowsPattern(keeper_->Frame(0), {0, 0, 12, 9}, 5, 0));

    // The channel goes on as before: the acknowledgement frees the new frame.
    keeper_->Presented(0);
    ASSERT_TRUE(show_->ReadMessages()) << show_->EndReason();
    EXPECT_TRUE(show_->CanWrite(0));
}

INSTANTIATE_TEST_SUITE_P(Orders, ResizeTest,
                         ::testing::Values(ResizeCase{"NoChange", ChangeAt::Nowhere},
                                           ResizeCase{"ChangeOnItsWay", ChangeAt::OnItsWay},
                                           ResizeCase{"ChangeHeldByTheKeeper", ChangeAt::HeldByTheKeeper},
                                           ResizeCase{"AcknowledgementOnItsWay",
                                                      ChangeAt::AcknowledgementOnItsWay}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vantro::framechannel
