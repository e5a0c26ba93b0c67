#pragma once

#include "framechannel/ChannelDescription.h"
#include "framechannel/ChannelMessages.h"
#include "framechannel/ChannelSocket.h"
#include "framechannel/SharedFrame.h"
#include "wayland/FrameView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantro::framechannel {

// The show's end of the frame channel. Each output's shared frame may be drawn
// while CanWrite(): the show draws the parts of Damage() there and Send()s
// them, and then leaves that frame alone until the keeper acknowledges it
// (read by ReadMessages()). What changes meanwhile is noted with Changed()
// and gathered, to be drawn and sent once the frame is free again.
class FrameSender
{
public:
    // Maps every frame of the description and takes its socket; null and a
    // one-line reason when any of it is not what it claims to be.
    static std::unique_ptr<FrameSender> Open(const ChannelDescription& description, std::string& error);

    // Our end, for an event loop to watch for reading; -1 once ended.
    int Fd() const { return socket_.Fd(); }
    bool IsOpen() const { return socket_.IsOpen(); }
    const std::string& EndReason() const { return endReason_; }

    // Reads the keeper's acknowledgements and resizes without blocking. False
    // once the channel has ended (EndReason() says why).
    bool ReadMessages();
    // Called from ReadMessages when an output's frame was remade at a new
    // size: all of it is to be drawn.
    std::function<void(int output)> onResized;

    int Outputs() const { return static_cast<int>(outputs_.size()); }
    WritableFrameView Frame(int output) const { return outputs_[output].frame->Writable(); }
    bool CanWrite(int output) const { return !outputs_[output].waiting; }
    // Notes parts of the output's picture that changed, clipped to its frame.
    // More than a message takes are gathered into their bounds.
    void Changed(int output, const std::vector<wayland::PixelRect>& rects);
    // What changed and is not yet sent.
    const std::vector<wayland::PixelRect>& Damage(int output) const { return outputs_[output].damage; }
    // Tells the keeper that Damage() is drawn in the frame. False when the
    // frame is not free, nothing changed, or the channel ended.
    bool Send(int output);

private:
    struct OutputFrame
    {
        std::unique_ptr<SharedFrame> frame;
        std::uint32_t generation = 0;
        bool waiting = false;
        std::vector<wayland::PixelRect> damage;
    };

    FrameSender() = default;
    void Handle(const unsigned char* message, std::size_t size, UniqueFd fd);
    void HandleResized(const ResizedMessage& message, UniqueFd fd);
    void End(std::string reason);

    ChannelSocket socket_;
    std::vector<OutputFrame> outputs_;
    std::string endReason_;
};

} // namespace vantro::framechannel
