/*
 * Writes and reads the one-word description of a show's frame channel. Encode builds it, and Parse
 * checks it field by field with a WordReader that only moves forward. KeepAcrossExec clears
 * close-on-exec on every descriptor the description names, so they survive into the show.
 */
#include "framechannel/ChannelDescription.h"

#include "framechannel/SharedFrame.h"

#include <algorithm>
#include <fcntl.h>

namespace vantro::framechannel {
namespace {

// Nine digits cannot overflow an int; no descriptor or size needs more.
constexpr std::size_t kMaxDigits = 9;

// Reads the word left to right; every step fails on anything unexpected.
class WordReader
{
public:
    explicit WordReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ == text_.size(); }

    bool Take(std::string_view literal)
    {
        if (text_.substr(position_, literal.size()) != literal)
            return false;
        position_ += literal.size();
        return true;
    }

    bool TakeNumber(int& value)
    {
        std::size_t digits = 0;
        long long result = 0;
        // Up to ten digits are read, one more than allowed, so that a longer number is seen and
        // refused rather than split; ten digits still fit a long long.
        while (position_ + digits < text_.size() && digits <= kMaxDigits) {
            const char c = text_[position_ + digits];
            if (c < '0' || c > '9')
                break;
            result = result * 10 + (c - '0');
            ++digits;
        }
        if (digits == 0 || digits > kMaxDigits)
            return false;
        position_ += digits;
        // With at most nine digits the value is at most 999999999 and fits an int; leading zeros
        // are accepted.
        value = static_cast<int>(result);
        return true;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

std::string ChannelDescription::Encode() const
{
    // With no frames the text stops at "outputs=", which Parse refuses, since it wants at least
    // one output.
    std::string text = "fd=" + std::to_string(socketFd) + ",outputs=";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FrameDescription& frame = frames[i];
        if (i > 0)
            text += ',';
        text += std::to_string(i) + ':' + std::to_string(frame.width) + 'x' + std::to_string(frame.height) +
                ':' + std::to_string(frame.fd);
    }
    return text;
}

std::optional<ChannelDescription> ChannelDescription::Parse(std::string_view text, std::string& error)
{
    // The length cap bounds all later work before any field is read.
    if (text.size() > kMaxLength) {
        error = "the frame channel's description is too long";
        return std::nullopt;
    }
    WordReader reader(text);
    ChannelDescription description;
    if (!reader.Take("fd=") || !reader.TakeNumber(description.socketFd) || !reader.Take(",outputs=")) {
        error = "the frame channel's description does not start with its socket and outputs";
        return std::nullopt;
    }
    // The socket is listed first, so an output reusing it counts as a descriptor named twice.
    std::vector<int> fds{description.socketFd};
    do {
        // This is checked before reading, so the seventeenth output is refused as it begins.
        if (description.frames.size() == kMaxOutputs) {
            error = "the frame channel's description names too many outputs";
            return std::nullopt;
        }
        int index = -1;
        FrameDescription frame;
        if (!reader.TakeNumber(index) || !reader.Take(":") || !reader.TakeNumber(frame.width) ||
            !reader.Take("x") || !reader.TakeNumber(frame.height) || !reader.Take(":") ||
            !reader.TakeNumber(frame.fd)) {
            error = "the frame channel's description has a malformed output";
            return std::nullopt;
        }
        // Outputs must be numbered 0, 1, 2 in that order, so text whose first output is "1:..."
        // fails here.
        if (index != static_cast<int>(description.frames.size())) {
            error = "the frame channel's description names output " + std::to_string(index) + " out of order";
            return std::nullopt;
        }
        if (!SharedFrame::IsValidSize(frame.width, frame.height)) {
            error = "the frame channel's description gives output " + std::to_string(index) +
                    " a size out of range";
            return std::nullopt;
        }
        if (std::find(fds.begin(), fds.end(), frame.fd) != fds.end()) {
            error = "the frame channel's description names descriptor " + std::to_string(frame.fd) + " twice";
            return std::nullopt;
        }
        fds.push_back(frame.fd);
        description.frames.push_back(frame);
    } while (reader.Take(","));
    if (!reader.AtEnd()) {
        error = "the frame channel's description has trailing text";
        return std::nullopt;
    }
    return description;
}

bool ChannelDescription::KeepAcrossExec() const
{
    // F_SETFD with 0 clears FD_CLOEXEC; kept is put last in the && so every descriptor is still
    // handled after one fails.
    bool kept = fcntl(socketFd, F_SETFD, 0) == 0;
    for (const FrameDescription& frame : frames)
        kept = fcntl(frame.fd, F_SETFD, 0) == 0 && kept;
    return kept;
}

} // namespace vantro::framechannel
