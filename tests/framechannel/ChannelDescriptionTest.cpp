/*
 * Tests the text form of a channel description. Encode writes the socket descriptor and then, for
 * each output frame, its index, size and descriptor, and Parse must read back the same fields.
 * Parse must refuse each malformed word and fill in a reason whenever it does. It must accept
 * exactly as many outputs as kMaxOutputs allows. KeepAcrossExec must clear close-on-exec on every
 * descriptor the description names and on no other.
 */
#include "framechannel/ChannelDescription.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vantro::framechannel {
namespace {

TEST(ChannelDescriptionTest, EncodesTheSocketAndEachOutputAndParsesBack)
{
    const ChannelDescription description{5, {{1920, 1080, 9}, {1280, 1024, 10}}};
    const std::string word = description.Encode();
    // The output index comes from the frame's position in the list, not from the frame itself: the
    // second entry {1280, 1024, 10} is written as "1:1280x1024:10".
    EXPECT_EQ(word, "fd=5,outputs=0:1920x1080:9,1:1280x1024:10");

    std::string error;
    const std::optional<ChannelDescription> parsed = ChannelDescription::Parse(word, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->socketFd, 5);
    ASSERT_EQ(parsed->frames.size(), 2u);
    EXPECT_EQ(parsed->frames[1].width, 1280);
    EXPECT_EQ(parsed->frames[1].height, 1024);
    EXPECT_EQ(parsed->frames[1].fd, 10);
}

// Builds a valid word with `count` outputs numbered from 0, each 64x64. Frame descriptors start at
// 100, so none equals the socket 3 or another frame. For example, count 2 gives
// "fd=3,outputs=0:64x64:100,1:64x64:101".
std::string ManyOutputs(int count)
{
    std::string word = "fd=3,outputs=";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            word += ',';
        word += std::to_string(i) + ":64x64:" + std::to_string(100 + i);
    }
    return word;
}

struct MalformedCase
{
    const char* name;
    std::string word;
};

class MalformedDescriptionTest : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedDescriptionTest, IsRefusedWithAReason)
{
    std::string error;
    EXPECT_FALSE(ChannelDescription::Parse(GetParam().word, error));
    // A refusal alone is not enough: Parse must also leave a nonempty reason in `error`.
    EXPECT_FALSE(error.empty());
}

// Each word breaks one rule. The socket must be an unsigned number that fits. Output indexes must
// start at 0 and rise by one without repeats. Sizes must be positive, and 16385 is too wide. No
// frame may reuse the socket's descriptor or another frame's. Nothing may trail the last output.
// Seventeen outputs are refused, and so is a word padded out with 2000 spaces.
INSTANTIATE_TEST_SUITE_P(
    Words, MalformedDescriptionTest,
    ::testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"NoOutputs", "fd=5,outputs="},
                      MalformedCase{"SocketOnly", "fd=5"},
                      MalformedCase{"NoSocketNumber", "fd=,outputs=0:1x1:9"},
                      MalformedCase{"NegativeSocket", "fd=-5,outputs=0:1x1:9"},
                      MalformedCase{"SignedSocket", "fd=+5,outputs=0:1x1:9"},
                      MalformedCase{"HugeSocket", "fd=99999999999999,outputs=0:1x1:9"},
                      MalformedCase{"OutOfOrder", "fd=5,outputs=1:1x1:9"},
                      MalformedCase{"Repeated", "fd=5,outputs=0:1x1:9,0:1x1:10"},
                      MalformedCase{"NoWidth", "fd=5,outputs=0:x1:9"},
                      MalformedCase{"ZeroHeight", "fd=5,outputs=0:1x0:9"},
                      MalformedCase{"TooWide", "fd=5,outputs=0:16385x1:9"},
                      MalformedCase{"SocketIsAFrame", "fd=5,outputs=0:1x1:5"},
                      MalformedCase{"FrameTwice", "fd=5,outputs=0:1x1:9,1:1x1:9"},
                      MalformedCase{"TrailingComma", "fd=5,outputs=0:1x1:9,"},
                      MalformedCase{"TrailingText", "fd=5,outputs=0:1x1:9 "},
                      MalformedCase{"TooManyOutputs", ManyOutputs(17)},
                      MalformedCase{"TooLong", std::string("fd=5,outputs=0:1x1:9").append(2000, ' ')}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Paired with the TooManyOutputs case, this pins the limit: kMaxOutputs outputs parse, and 17 do
// not.
TEST(ChannelDescriptionTest, TheMostOutputsItTakesParse)
{
    std::string error;
    EXPECT_TRUE(ChannelDescription::Parse(ManyOutputs(ChannelDescription::kMaxOutputs), error)) << error;
}

TEST(ChannelDescriptionTest, KeepsItsDescriptorsOpenAcrossExec)
{
    int sockets[2];
    int frame[2];
    // Both pipes start with close-on-exec set. That lets the test see that KeepAcrossExec cleared
    // it on the described ends, sockets[0] and frame[0], and left the undescribed sockets[1] as it
    // was.
    ASSERT_EQ(pipe2(sockets, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(frame, O_CLOEXEC), 0);
    const ChannelDescription description{sockets[0], {{4, 4, frame[0]}}};

    EXPECT_TRUE(description.KeepAcrossExec());
    EXPECT_EQ(fcntl(sockets[0], F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_EQ(fcntl(frame[0], F_GETFD) & FD_CLOEXEC, 0);
    EXPECT_NE(fcntl(sockets[1], F_GETFD) & FD_CLOEXEC, 0);
    // The test owns all four pipe ends and closes them itself.
    for (int fd : {sockets[0], sockets[1], frame[0], frame[1]})
        close(fd);
}

} // namespace
} // namespace vantro::framechannel
