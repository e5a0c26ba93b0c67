#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::framechannel {

// One output's shared frame as the show inherits it.
struct FrameDescription
{
    int width = 0;
    int height = 0;
    int fd = -1;
};

// What a show process is told of its end of the frame channel, in one word for
// its command line or environment: `fd=5,outputs=0:1920x1080:9,1:1280x1024:10`
// (the socket, then each output's index, size and memory, in index order).
struct ChannelDescription
{
    static constexpr std::size_t kMaxOutputs = 16;
    static constexpr std::size_t kMaxLength = 1024;

    int socketFd = -1;
    std::vector<FrameDescription> frames;

    std::string Encode() const;
    // The show trusts nothing in it: anything but the exact form above, sizes
    // out of range, too many outputs or a descriptor named twice is refused
    // with a one-line reason.
    static std::optional<ChannelDescription> Parse(std::string_view text, std::string& error);

    // Lets the descriptors through an exec: for the child between fork and
    // exec (a QProcess's child process modifier), where it is safe: it
    // allocates nothing. False when one is not open.
    bool KeepAcrossExec() const;
};

} // namespace vantro::framechannel
