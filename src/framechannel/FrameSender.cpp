/*
 * Show side of the frame channel. Changed gathers each output's changed rectangles, and Send
 * writes them as one Changed record and marks the output waiting. ReadMessages clears waiting on a
 * matching Acknowledged. On Resized it maps the new memory, moves to the new generation, makes the
 * whole frame the damage and calls onResized. Every unexpected record goes to End, which closes
 * the socket. The required order is Changed, then Send, then waiting until ReadMessages frees the
 * frame before drawing again.
 */
#include "framechannel/FrameSender.h"

#include <algorithm>
#include <cstring>

namespace vantro::framechannel {
namespace {

// Containment includes the edges. For example, {0,0,10,10} contains {2,2,8,8} because 2+8 <= 10.
bool Contains(const wayland::PixelRect& outer, const wayland::PixelRect& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace

std::unique_ptr<FrameSender> FrameSender::Open(const ChannelDescription& description, std::string& error)
{
    // Every descriptor is ours from here, whatever fails.
    UniqueFd socketFd(description.socketFd);
    // frameFds lines up with description.frames by index.
    std::vector<UniqueFd> frameFds;
    for (const FrameDescription& frame : description.frames)
        frameFds.emplace_back(frame.fd);

    std::unique_ptr<FrameSender> sender(new FrameSender);
    // When this fails, frameFds is destroyed and the frame descriptors go with it.
    if (!ChannelSocket::Adopt(std::move(socketFd), sender->socket_, error))
        return nullptr;
    for (std::size_t i = 0; i < description.frames.size(); ++i) {
        const FrameDescription& described = description.frames[i];
        OutputFrame output;
        // Map takes the descriptor, and the frame is then held only by its mapping.
        output.frame = SharedFrame::Map(std::move(frameFds[i]), described.width, described.height, error);
        if (!output.frame)
            return nullptr;
        sender->outputs_.push_back(std::move(output));
    }
    return sender;
}

bool FrameSender::ReadMessages()
{
    // The buffer holds the longest keeper message plus one byte, so a longer record is reported as
    // BadLength instead of being read as a shorter one.
    alignas(ResizedMessage) unsigned char buffer[sizeof(ResizedMessage) + 1];
    while (IsOpen()) {
        // A descriptor is accepted because Resized carries the new memory.
        ChannelSocket::Received received = socket_.Receive(buffer, sizeof(buffer), true);
        switch (received.outcome) {
        case ChannelSocket::Outcome::Nothing:
            return true;
        case ChannelSocket::Outcome::HungUp:
            End("the keeper closed the frame channel");
            break;
        case ChannelSocket::Outcome::BadLength:
            End("the keeper sent a message of no length or too long");
            break;
        case ChannelSocket::Outcome::Failed:
            End(std::string("cannot read the frame channel: ") + std::strerror(errno));
            break;
        case ChannelSocket::Outcome::Message:
            Handle(buffer, received.size, std::move(received.fd));
            break;
        }
    }
    return false;
}

void FrameSender::Handle(const unsigned char* message, std::size_t size, UniqueFd fd)
{
    MessageType type;
    if (size < sizeof(type)) {
        End("the keeper sent a truncated message");
        return;
    }
    std::memcpy(&type, message, sizeof(type));
    // Resized is recognised only at its exact size, before any of it is copied.
    if (type == MessageType::Resized && size == sizeof(ResizedMessage)) {
        ResizedMessage resized;
        std::memcpy(&resized, message, sizeof(resized));
        HandleResized(resized, std::move(fd));
        return;
    }
    if (type != MessageType::Acknowledged || size != sizeof(AcknowledgedMessage)) {
        End("the keeper sent a message of unknown type or length");
        return;
    }
    AcknowledgedMessage ack;
    std::memcpy(&ack, message, sizeof(ack));
    // An acknowledgement always comes before any resize that follows it, so
    // it is of the frame we have.
    if (ack.output >= outputs_.size() || ack.generation != outputs_[ack.output].generation ||
        !outputs_[ack.output].waiting) {
        End("the keeper acknowledged a change it was never sent");
        return;
    }
    // The frame is free again, so CanWrite becomes true.
    outputs_[ack.output].waiting = false;
}

void FrameSender::HandleResized(const ResizedMessage& message, UniqueFd fd)
{
    // The generation must rise, so a repeated or older resize ends the channel. The resize must
    // also bring a descriptor.
    if (message.output >= outputs_.size() || message.generation <= outputs_[message.output].generation ||
        !fd.IsValid()) {
        End("the keeper sent a resize that does not fit");
        return;
    }
    std::string error;
    // Map checks the size range and that the memory is at least that large, so drawing cannot run
    // past it whatever the keeper claims.
    std::unique_ptr<SharedFrame> frame =
        SharedFrame::Map(std::move(fd), message.width, message.height, error);
    if (!frame) {
        End(error);
        return;
    }
    OutputFrame& output = outputs_[message.output];
    // The old frame's destructor unmaps the memory that was replaced.
    output.frame = std::move(frame);
    output.generation = message.generation;
    // The keeper gives up any change in flight on a resize, so no acknowledgement will come for
    // it.
    output.waiting = false;
    // Damage gathered for the old frame is dropped, and the whole new frame becomes the one
    // rectangle to draw.
    output.damage.assign(1, {0, 0, message.width, message.height});
    // The callback runs after the state is updated, so it can draw and Send straight away.
    if (onResized)
        onResized(static_cast<int>(message.output));
}

void FrameSender::Changed(int output, const std::vector<wayland::PixelRect>& rects)
{
    OutputFrame& changed = outputs_[output];
    for (const wayland::PixelRect& rect : rects) {
        const wayland::PixelRect clipped = rect.Intersected(changed.frame->Width(), changed.frame->Height());
        // Empty rectangles are skipped, and so are those already inside one gathered rectangle,
        // since they add nothing.
        if (clipped.IsEmpty() ||
            std::any_of(changed.damage.begin(), changed.damage.end(),
                        [&](const wayland::PixelRect& r) { return Contains(r, clipped); }))
            continue;
        if (changed.damage.size() < kMaxChangedRects) {
            changed.damage.push_back(clipped);
            continue;
        }
        // At 64 rectangles, the new one and all gathered ones collapse into a single bounding
        // rectangle, which leaves room for 63 more.
        wayland::PixelRect bounds = clipped;
        for (const wayland::PixelRect& r : changed.damage)
            bounds = bounds.United(r);
        changed.damage.assign(1, bounds);
    }
}

bool FrameSender::Send(int output)
{
    OutputFrame& sent = outputs_[output];
    // When this returns false nothing is sent and the damage is kept for later.
    if (!IsOpen() || sent.waiting || sent.damage.empty())
        return false;
    const ChangedHeader header{MessageType::Changed, static_cast<std::uint32_t>(output), sent.generation,
                               static_cast<std::uint32_t>(sent.damage.size())};
    // Changed keeps damage at 64 rectangles or fewer, and HandleResized sets it to one, so it fits
    // this buffer.
    alignas(ChangedHeader) unsigned char message[kMaxMessageBytes];
    std::memcpy(message, &header, sizeof(header));
    std::memcpy(message + sizeof(header), sent.damage.data(),
                sent.damage.size() * sizeof(wayland::PixelRect));
    if (!socket_.Send(message, sizeof(header) + sent.damage.size() * sizeof(wayland::PixelRect))) {
        End(std::string("cannot send a change to the keeper: ") + std::strerror(errno));
        return false;
    }
    // The output stays waiting until an Acknowledged or a Resized for it arrives.
    sent.waiting = true;
    sent.damage.clear();
    return true;
}

void FrameSender::End(std::string reason)
{
    // The mapped frames stay in place after the socket closes.
    socket_.Close();
    endReason_ = std::move(reason);
}

} // namespace vantro::framechannel
