/*
 * Keeper side of the frame channel. It owns a SharedFrame for each output and its own socket end.
 * ReadMessages turns the show's Changed records into per-output damage, which is held until
 * Presented clears it and sends an Acknowledged. Resize swaps in a new frame, raises the
 * generation and sends Resized with the memory. Every malformed or out-of-order record goes to
 * End, which closes the socket and stores a reason. ShowEnd must be used before ShowStarted,
 * because ShowStarted closes the socket that ShowEnd describes.
 */
#include "framechannel/FrameReceiver.h"

#include "framechannel/ChannelMessages.h"

#include <algorithm>
#include <cstring>

namespace vantro::framechannel {
namespace {

// Formats the rectangle as WxH+X+Y for error reasons.
std::string RectText(const wayland::PixelRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
           std::to_string(r.y);
}

// The part of `rect` inside a frame of width x height, computed wide so that
// no coordinates the show sends can overflow; empty when nothing is inside.
wayland::PixelRect Clipped(const wayland::PixelRect& rect, int width, int height)
{
    // A non-positive width or height gives an empty result. For example, x=-10 and width 30 in a
    // 16-wide frame gives left 0 and right min(20,16)=16, so the width is 16.
    if (rect.width <= 0 || rect.height <= 0)
        return {};
    const long long left = std::max<long long>(rect.x, 0);
    const long long top = std::max<long long>(rect.y, 0);
    const long long right = std::min<long long>(static_cast<long long>(rect.x) + rect.width, width);
    const long long bottom = std::min<long long>(static_cast<long long>(rect.y) + rect.height, height);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

} // namespace

std::unique_ptr<FrameReceiver> FrameReceiver::Create(const std::vector<FrameSize>& sizes, std::string& error)
{
    // Zero outputs are refused as well as more than ChannelDescription allows.
    if (sizes.empty() || sizes.size() > ChannelDescription::kMaxOutputs) {
        error = "cannot share frames for " + std::to_string(sizes.size()) + " outputs";
        return nullptr;
    }
    std::unique_ptr<FrameReceiver> receiver(new FrameReceiver);
    for (const FrameSize& size : sizes) {
        OutputFrame output;
        // On failure, error already holds SharedFrame's reason, and the partly built receiver is
        // destroyed with the frames made so far.
        output.frame = SharedFrame::Create(size.width, size.height, error);
        if (!output.frame)
            return nullptr;
        receiver->outputs_.push_back(std::move(output));
    }
    // The first socket pair comes from the same path a restart uses.
    if (!receiver->Reopen(error))
        return nullptr;
    return receiver;
}

ChannelDescription FrameReceiver::ShowEnd() const
{
    ChannelDescription description;
    // The descriptors are only lent. They stay owned by showEnd_ and the frames, and socketFd
    // stops being valid once ShowStarted closes showEnd_.
    description.socketFd = showEnd_.Fd();
    for (const OutputFrame& output : outputs_)
        description.frames.push_back({output.frame->Width(), output.frame->Height(), output.frame->Fd()});
    return description;
}

void FrameReceiver::ShowStarted()
{
    showEnd_.Close();
}

bool FrameReceiver::Reopen(std::string& error)
{
    ChannelSocket ours;
    ChannelSocket theirs;
    if (!ChannelSocket::MakePair(ours, theirs, error))
        return false;
    // Move-assigning replaces any earlier pair, closing both of its ends.
    socket_ = std::move(ours);
    showEnd_ = std::move(theirs);
    endReason_.clear();
    for (OutputFrame& output : outputs_) {
        // Generation goes back to 0 to match the new show's FrameSender, which starts every output
        // at 0 and maps the frames at their current sizes.
        output.generation = 0;
        output.staleMayCome = false;
        output.changed = false;
        output.damage.clear();
    }
    return true;
}

bool FrameReceiver::ReadMessages()
{
    // Room for one byte more than the longest message, so that a longer one
    // shows as such rather than passing for a shorter one.
    alignas(ChangedHeader) unsigned char buffer[kMaxMessageBytes + 1];
    // End closes socket_, so the loop stops after any failure and the method returns false.
    while (IsOpen()) {
        // The show has nothing to pass as a descriptor, so no control buffer is offered and the
        // kernel closes any that arrive.
        ChannelSocket::Received received = socket_.Receive(buffer, sizeof(buffer), false);
        switch (received.outcome) {
        case ChannelSocket::Outcome::Nothing:
            return true;
        case ChannelSocket::Outcome::HungUp:
            End("the show closed the frame channel");
            break;
        case ChannelSocket::Outcome::BadLength:
            End("the show sent a message of no length or too long");
            break;
        case ChannelSocket::Outcome::Failed:
            End(std::string("cannot read the frame channel: ") + std::strerror(errno));
            break;
        case ChannelSocket::Outcome::Message:
            Handle(buffer, received.size);
            break;
        }
    }
    return false;
}

void FrameReceiver::Handle(const unsigned char* message, std::size_t size)
{
    MessageType type;
    if (size < sizeof(type)) {
        End("the show sent a truncated message");
        return;
    }
    std::memcpy(&type, message, sizeof(type));
    // Changed is the only type that flows from show to keeper.
    if (type != MessageType::Changed) {
        End("the show sent a message of unknown type " + std::to_string(static_cast<std::uint32_t>(type)));
        return;
    }
    HandleChanged(message, size);
}

void FrameReceiver::HandleChanged(const unsigned char* message, std::size_t size)
{
    ChangedHeader header;
    if (size < sizeof(header)) {
        End("the show sent a truncated change");
        return;
    }
    std::memcpy(&header, message, sizeof(header));
    // The output index is checked before it is used to index outputs_.
    if (header.output >= outputs_.size()) {
        End("the show changed output " + std::to_string(header.output) + " of " +
            std::to_string(outputs_.size()));
        return;
    }
    // Keeping count between 1 and 64 also keeps the size product below small and free of overflow.
    if (header.count == 0 || header.count > kMaxChangedRects) {
        End("the show sent a change of " + std::to_string(header.count) + " rectangles");
        return;
    }
    // The size must match exactly. For example, count 2 needs 16 + 2 * sizeof(PixelRect) bytes,
    // since ChangedHeader is four 32-bit fields.
    if (size != sizeof(header) + header.count * sizeof(wayland::PixelRect)) {
        End("the show sent a change of " + std::to_string(header.count) + " rectangles in " +
            std::to_string(size) + " bytes");
        return;
    }
    OutputFrame& output = outputs_[header.output];
    // One stale change is tolerated for each pending resize. At generation 2 with the flag set, a
    // change for generation 1 is dropped and the flag is cleared, so a second change for
    // generation 1 then ends the channel below.
    if (header.generation < output.generation && output.staleMayCome) {
        // Drawn into a frame since replaced: the resize released the show.
        output.staleMayCome = false;
        return;
    }
    // A generation not yet issued ends the channel, and so does an old one once no stale change is
    // expected.
    if (header.generation != output.generation) {
        End("the show changed generation " + std::to_string(header.generation) + " of output " +
            std::to_string(header.output) + ", which is at " + std::to_string(output.generation));
        return;
    }
    // The show must wait for the acknowledgement before changing the same frame again, and this
    // keeps the keeper from copying a half-drawn frame.
    if (output.changed) {
        End("the show changed output " + std::to_string(header.output) + " again before it was acknowledged");
        return;
    }
    const int width = output.frame->Width();
    const int height = output.frame->Height();
    std::vector<wayland::PixelRect> damage;
    for (std::uint32_t i = 0; i < header.count; ++i) {
        wayland::PixelRect rect;
        std::memcpy(&rect, message + sizeof(header) + i * sizeof(rect), sizeof(rect));
        // A rectangle partly outside the frame is trimmed, and one wholly outside ends the
        // channel. Every rectangle is checked before anything is stored, so a bad one leaves the
        // earlier state alone.
        const wayland::PixelRect clipped = Clipped(rect, width, height);
        if (clipped.IsEmpty()) {
            End("the show changed " + RectText(rect) + ", outside output " + std::to_string(header.output) +
                "'s " + std::to_string(width) + "x" + std::to_string(height) + " frame");
            return;
        }
        damage.push_back(clipped);
    }
    output.changed = true;
    output.damage = std::move(damage);
}

void FrameReceiver::Presented(int output)
{
    // The index is not checked here, so the caller must pass a value below Outputs().
    OutputFrame& presented = outputs_[output];
    // A call with no change held, such as a second call or one after a Resize dropped the change,
    // sends nothing.
    if (!presented.changed)
        return;
    presented.changed = false;
    presented.damage.clear();
    // After the channel ends, the change is still cleared so the keeper stops presenting it, but
    // no acknowledgement can go out.
    if (!IsOpen())
        return;
    // Resize clears any held change, so a held change is always at the current generation and the
    // ack names the frame the show drew.
    const AcknowledgedMessage ack{MessageType::Acknowledged, static_cast<std::uint32_t>(output),
                                  presented.generation};
    if (!socket_.Send(&ack, sizeof(ack)))
        End(std::string("cannot acknowledge a change to the show: ") + std::strerror(errno));
}

bool FrameReceiver::Resize(int output, int width, int height, std::string& error)
{
    // The new frame is made before any state changes, so a failure leaves the old frame and its
    // generation in place.
    std::unique_ptr<SharedFrame> frame = SharedFrame::Create(width, height, error);
    if (!frame)
        return false;
    OutputFrame& resized = outputs_[output];
    // A change already here takes the show's one change of this frame; else
    // one may be on its way.
    resized.staleMayCome = resized.staleMayCome || !resized.changed;
    resized.changed = false;
    resized.damage.clear();
    // The old SharedFrame is destroyed here, which unmaps the keeper's view of it. The show's
    // mapping is separate.
    resized.frame = std::move(frame);
    ++resized.generation;
    if (!IsOpen())
        return true;
    const ResizedMessage message{MessageType::Resized, static_cast<std::uint32_t>(output), resized.generation,
                                 width, height};
    // The method returns true even if the send fails: the frame has been replaced here, and the
    // failure shows up as the channel ending.
    if (!socket_.Send(&message, sizeof(message), resized.frame->Fd()))
        End(std::string("cannot hand the show a resized frame: ") + std::strerror(errno));
    return true;
}

void FrameReceiver::End(std::string reason)
{
    // The frames are left untouched, so Frame() stays readable and Reopen can use them.
    socket_.Close();
    endReason_ = std::move(reason);
}

} // namespace vantro::framechannel
