/*
 * Checks that FrameSender refuses what a rule-breaking keeper hands it. At Open the bad inputs are
 * a socket that is a pipe and frame memory narrower than the frame it claims. Later, the keeper's
 * end of a SOCK_SEQPACKET socket pair sends messages that break the rules: resizes that exceed the
 * passed memory, come without memory, name a missing output, repeat the generation or ask for zero
 * width, an acknowledgement of nothing sent, and an unknown type. Each refusal must name its
 * reason, which the test matches as a substring.
 */
#include "framechannel/ChannelMessages.h"
#include "framechannel/ChannelSocket.h"
#include "framechannel/FrameSender.h"
#include "framechannel/SharedFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace vantro::framechannel {
namespace {

// What the show is handed, made by hand: a real socket end or a pipe, and a
// frame's memory of some size described as another.
struct Handed
{
    int socketFd = -1;
    int peerFd = -1;
    std::unique_ptr<SharedFrame> memory;
};

// The SharedFrame stays in Handed so that its memory and descriptor outlive the call. Callers pass
// Open a duplicate of its descriptor, never the original.
Handed Hand(bool realSocket, int memoryWidth)
{
    Handed handed;
    int fds[2];
    if (realSocket)
        socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds);
    else
        pipe2(fds, O_CLOEXEC);
    handed.socketFd = fds[0];
    handed.peerFd = fds[1];
    std::string error;
    handed.memory = SharedFrame::Create(memoryWidth, 4, error);
    return handed;
}

struct OpenCase
{
    const char* name;
    bool realSocket;
    int memoryWidth;
    const char* reason;
};

class UntrustedDescriptionTest : public ::testing::TestWithParam<OpenCase>
{
};

TEST_P(UntrustedDescriptionTest, IsNotOpened)
{
    Handed handed = Hand(GetParam().realSocket, GetParam().memoryWidth);
    ASSERT_TRUE(handed.memory);
    // The description always claims an 8x4 frame. In the MemorySmallerThanTheFrame case the memory
    // is only 7 wide, so Open must compare the memory's size with the description.
    const ChannelDescription description{handed.socketFd,
                                         {{8, 4, fcntl(handed.memory->Fd(), F_DUPFD_CLOEXEC, 0)}}};
    std::string error;
    EXPECT_FALSE(FrameSender::Open(description, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    close(handed.peerFd);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, UntrustedDescriptionTest,
    ::testing::Values(OpenCase{"SocketIsAPipe", false, 8, "not the frame channel's socket"},
                      OpenCase{"MemorySmallerThanTheFrame", true, 7, "not in memory that large"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct KeeperMessageCase
{
    const char* name;
    std::vector<unsigned char> message;
    // The width of the memory passed with the message; 0 for none.
    int passedWidth;
    const char* reason;
};

// Copies a message struct byte for byte, padding included, as it would travel on the socket.
template <typename Message> std::vector<unsigned char> BytesOf(const Message& message)
{
    std::vector<unsigned char> bytes(sizeof(message));
    std::memcpy(bytes.data(), &message, sizeof(message));
    return bytes;
}

class UntrustedKeeperMessageTest : public ::testing::TestWithParam<KeeperMessageCase>
{
};

TEST_P(UntrustedKeeperMessageTest, EndsTheShowsChannelWithItsReason)
{
    Handed handed = Hand(true, 8);
    ASSERT_TRUE(handed.memory);
    std::string error;
    std::unique_ptr<FrameSender> show =
        FrameSender::Open({handed.socketFd, {{8, 4, fcntl(handed.memory->Fd(), F_DUPFD_CLOEXEC, 0)}}}, error);
    ASSERT_TRUE(show) << error;

    // The keeper's end, sending what a keeper that breaks the rules would.
    ChannelSocket keeper;
    // Adopt wraps the peer end in a ChannelSocket, so that Send can pass a descriptor alongside
    // the message bytes.
    ASSERT_TRUE(ChannelSocket::Adopt(UniqueFd(handed.peerFd), keeper, error)) << error;
    std::unique_ptr<SharedFrame> passed;
    if (GetParam().passedWidth > 0) {
        passed = SharedFrame::Create(GetParam().passedWidth, 4, error);
        ASSERT_TRUE(passed) << error;
    }
    // A -1 descriptor sends the message with no memory attached, as in the cases whose passedWidth
    // is 0.
    ASSERT_TRUE(
        keeper.Send(GetParam().message.data(), GetParam().message.size(), passed ? passed->Fd() : -1));

    EXPECT_FALSE(show->ReadMessages());
    EXPECT_NE(show->EndReason().find(GetParam().reason), std::string::npos) << show->EndReason();
}

// The show has one output at generation 0, so a valid resize names output 0 with generation 1,
// passes memory at least as large as the new size, and asks for a nonzero size. Each case breaks
// one of these. 64x64 outgrows the 8x4 memory, no memory is passed, output 1 does not exist,
// generation 0 repeats the current one, or the width is 0. Acknowledging output 0 before any send,
// or sending type 9, is refused too.
INSTANTIATE_TEST_SUITE_P(
    Messages, UntrustedKeeperMessageTest,
    ::testing::Values(
        KeeperMessageCase{"ResizeLargerThanItsMemory",
                          BytesOf(ResizedMessage{MessageType::Resized, 0, 1, 64, 64}), 8,
                          "not in memory that large"},
        KeeperMessageCase{"ResizeWithoutMemory", BytesOf(ResizedMessage{MessageType::Resized, 0, 1, 8, 4}), 0,
                          "resize that does not fit"},
        KeeperMessageCase{"ResizeOfAnotherOutput", BytesOf(ResizedMessage{MessageType::Resized, 1, 1, 8, 4}),
                          8, "resize that does not fit"},
        KeeperMessageCase{"ResizeToTheSameGeneration",
                          BytesOf(ResizedMessage{MessageType::Resized, 0, 0, 8, 4}), 8,
                          "resize that does not fit"},
        KeeperMessageCase{"ResizeToNothing", BytesOf(ResizedMessage{MessageType::Resized, 0, 1, 0, 4}), 8,
                          "cannot map a frame of 0x4"},
        KeeperMessageCase{"AcknowledgedNothingSent",
                          BytesOf(AcknowledgedMessage{MessageType::Acknowledged, 0, 0}), 0, "never sent"},
        KeeperMessageCase{"UnknownType", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "unknown type"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace vantro::framechannel
