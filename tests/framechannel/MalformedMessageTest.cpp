/*
 * Plays the show by hand against a FrameReceiver on one 8x6 output, writing raw messages to the
 * socket. In each case the last message breaks the protocol. The keeper must then fail
 * ReadMessages, close the channel (IsOpen false, Fd -1) and give a one-line reason naming the
 * fault. Change assembles a Changed message from a ChangedHeader followed by rectangles, with a
 * count that may disagree with what follows.
 */
#include "framechannel/ChannelMessages.h"
#include "framechannel/FrameReceiver.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace vantro::framechannel {
namespace {

using wayland::PixelRect;
using Bytes = std::vector<unsigned char>;

// The count is taken separately from `rects` so that a case can claim more or fewer rectangles
// than it carries. The header and rectangles are copied byte for byte in their struct layout.
Bytes Change(std::uint32_t output, std::uint32_t generation, std::uint32_t count,
             const std::vector<PixelRect>& rects)
{
    const ChangedHeader header{MessageType::Changed, output, generation, count};
    Bytes bytes(sizeof(header) + rects.size() * sizeof(PixelRect));
    std::memcpy(bytes.data(), &header, sizeof(header));
    if (!rects.empty())
        std::memcpy(bytes.data() + sizeof(header), rects.data(), rects.size() * sizeof(PixelRect));
    return bytes;
}

// The ordinary form: generation 0 and a count equal to the rectangles sent.
Bytes Change(std::uint32_t output, const std::vector<PixelRect>& rects)
{
    return Change(output, 0, static_cast<std::uint32_t>(rects.size()), rects);
}

// Cuts a well-formed message short, to reach the truncated-header and truncated-type checks.
Bytes Truncated(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

struct MalformedCase
{
    const char* name;
    // Sent in turn; the last is the one at fault.
    std::vector<Bytes> messages;
    const char* reason;
};

// A keeper on one 8x6 output whose show is this test, writing to the socket
// by hand.
class MalformedMessageTest : public ::testing::TestWithParam<MalformedCase>
{
protected:
    void SetUp() override
    {
        std::string error;
        keeper_ = FrameReceiver::Create({{8, 6}}, error);
        ASSERT_TRUE(keeper_) << error;
        // The test takes the show's place by duplicating the socket end the keeper hands out, with
        // no FrameSender involved. TearDown closes only this duplicate.
        show_ = dup(keeper_->ShowEnd().socketFd);
        keeper_->ShowStarted();
    }

    void TearDown() override { close(show_); }

    std::unique_ptr<FrameReceiver> keeper_;
    int show_ = -1;
};

TEST_P(MalformedMessageTest, EndsTheChannelWithItsReason)
{
    // All messages are sent before the keeper reads, so one ReadMessages call meets the valid ones
    // first and then the faulty last one.
    for (const Bytes& message : GetParam().messages)
        ASSERT_GE(send(show_, message.data(), message.size(), 0), 0);

    EXPECT_FALSE(keeper_->ReadMessages());
    EXPECT_FALSE(keeper_->IsOpen());
    EXPECT_EQ(keeper_->Fd(), -1);
    EXPECT_NE(keeper_->EndReason().find(GetParam().reason), std::string::npos) << keeper_->EndReason();
    // The reason must be a single line.
    EXPECT_EQ(keeper_->EndReason().find('\n'), std::string::npos);
}

const PixelRect kDot{1, 1, 1, 1};

// The byte counts follow from a 16-byte header and 16-byte rectangles: a count of 2 with one
// rectangle is 32 bytes, and a count of 1 with two is 48. A count of 65 is refused from the header
// alone, while 65 rectangles actually sent are too long. Ten bytes hold a type but not a header;
// three hold not even a type. Rectangles that run past the frame, have negative width or overflow
// int at INT_MAX are outside. Generation 1 is ahead of the output's 0. A second change before the
// first is acknowledged is refused.
INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedMessageTest,
    ::testing::Values(
        MalformedCase{"OutputOutOfRange", {Change(1, {kDot})}, "changed output 1 of 1"},
        MalformedCase{"HugeOutput", {Change(UINT32_MAX, {kDot})}, "changed output 4294967295"},
        MalformedCase{"RectRightOfTheFrame", {Change(0, {{8, 0, 1, 1}})}, "outside output 0's 8x6 frame"},
        MalformedCase{"RectAboveTheFrame", {Change(0, {kDot, {0, -5, 4, 5}})}, "outside"},
        MalformedCase{"NegativeWidth", {Change(0, {{4, 4, -2, 1}})}, "outside"},
        MalformedCase{"OverflowingRect", {Change(0, {{INT_MAX, INT_MAX, INT_MAX, INT_MAX}})}, "outside"},
        MalformedCase{"NoRects", {Change(0, {})}, "change of 0 rectangles"},
        MalformedCase{"MoreRectsThanItHolds", {Change(0, 0, 2, {kDot})}, "2 rectangles in 32 bytes"},
        MalformedCase{"FewerRectsThanItHolds", {Change(0, 0, 1, {kDot, kDot})}, "1 rectangles in 48 bytes"},
        MalformedCase{"TooManyRectsCounted", {Change(0, 0, 65, {kDot})}, "change of 65 rectangles"},
        MalformedCase{"TooManyRectsSent", {Change(0, std::vector<PixelRect>(65, kDot))}, "too long"},
        MalformedCase{"TruncatedHeader", {Truncated(Change(0, {kDot}), 10)}, "truncated change"},
        MalformedCase{"TruncatedType", {Truncated(Change(0, {kDot}), 3)}, "truncated message"},
        MalformedCase{"Empty", {Bytes{}}, "no length"},
        MalformedCase{"UnknownType", {Bytes{7, 0, 0, 0, 0, 0, 0, 0}}, "unknown type 7"},
        MalformedCase{"KeepersOwnType", {Bytes{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, "unknown type 2"},
        MalformedCase{"FutureGeneration", {Change(0, 1, 1, {kDot})}, "generation 1 of output 0"},
        MalformedCase{"ChangedBeforeAcknowledged",
                      {Change(0, {kDot}), Change(0, {kDot})},
                      "again before it was acknowledged"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vantro::framechannel
