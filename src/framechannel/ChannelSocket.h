#pragma once

#include "framechannel/UniqueFd.h"

#include <cstddef>
#include <string>
#include <utility>

namespace vantro::framechannel {

// One end of the frame channel's socket: whole messages (SOCK_SEQPACKET),
// never blocking, never raising SIGPIPE when the other end is gone.
class ChannelSocket
{
public:
    // A connected pair, both ends close-on-exec and non-blocking. False and a
    // one-line reason when the system refuses.
    static bool MakePair(ChannelSocket& first, ChannelSocket& second, std::string& error);
    // Takes an inherited end after checking it is one (a SOCK_SEQPACKET
    // socket) and makes it non-blocking and close-on-exec again.
    static bool Adopt(UniqueFd fd, ChannelSocket& socket, std::string& error);

    ChannelSocket() = default;

    int Fd() const { return fd_.Get(); }
    bool IsOpen() const { return fd_.IsValid(); }
    void Close() { fd_.Reset(); }

    // Sends one message, with a descriptor when `fd` is not -1. False when it
    // could not go whole (errno says why).
    bool Send(const void* data, std::size_t size, int fd = -1);

    enum class Outcome {
        Message,
        // Nothing waiting now.
        Nothing,
        // The other end closed.
        HungUp,
        // A message longer than the buffer (dropped), or an empty one.
        BadLength,
        Failed,
    };
    struct Received
    {
        Outcome outcome = Outcome::Nothing;
        std::size_t size = 0;
        // What came with the message when asked for (the first one; any
        // others are closed).
        UniqueFd fd;
    };
    Received Receive(void* buffer, std::size_t capacity, bool takeFd);

private:
    explicit ChannelSocket(UniqueFd fd) : fd_(std::move(fd)) {}

    UniqueFd fd_;
};

} // namespace vantro::framechannel
