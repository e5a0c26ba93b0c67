#pragma once

#include "framechannel/ChannelDescription.h"
#include "framechannel/ChannelSocket.h"
#include "framechannel/SharedFrame.h"
#include "wayland/FrameView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantro::framechannel {

struct FrameSize
{
    int width = 0;
    int height = 0;
};

// The keeper's end of the frame channel: a shared frame per output, which the
// show draws into, and the socket it says what changed through. A change is
// held until the keeper has presented it; only then is the show told it may
// draw that frame again, so what the keeper copies is never half drawn.
//
// Whatever the show sends, the keeper reads nothing outside the frames: a
// message that is not exactly right ends the channel with a one-line reason,
// as does the show's hang-up. The frames stay readable after the end, and a
// fresh channel can be opened on them for a restarted show.
class FrameReceiver
{
public:
    // Null and a one-line reason when a frame or the socket cannot be made.
    static std::unique_ptr<FrameReceiver> Create(const std::vector<FrameSize>& sizes, std::string& error);

    // The show's end, to hand to the child: its socket and every frame.
    ChannelDescription ShowEnd() const;
    // The child has its own copy of the show's end; ours is closed, so that
    // the show's end closes when the show does.
    void ShowStarted();

    // Our end, for an event loop to watch for reading; -1 once ended.
    int Fd() const { return socket_.Fd(); }
    bool IsOpen() const { return socket_.IsOpen(); }
    const std::string& EndReason() const { return endReason_; }

    // Reads what the show sent, without blocking. False once the channel has
    // ended (EndReason() says why).
    bool ReadMessages();

    int Outputs() const { return static_cast<int>(outputs_.size()); }
    wayland::FrameView Frame(int output) const { return outputs_[output].frame->View(); }
    // A change has come and is not yet presented; Damage() is where, clipped
    // to the frame.
    bool HasChange(int output) const { return outputs_[output].changed; }
    const std::vector<wayland::PixelRect>& Damage(int output) const { return outputs_[output].damage; }
    // The change is on screen: the show may draw that frame again.
    void Presented(int output);

    // Remakes the output's frame at a new size and hands it to the show, which
    // gives up any change to the old one (so does Damage()). False, the old
    // frame kept, when the new one cannot be made.
    bool Resize(int output, int width, int height, std::string& error);
    // A fresh channel for a new show, on the same frames, which keep their
    // last pixels until it draws. The old show must be gone: one whose
    // channel ended on a bad message still has the frames mapped.
    bool Reopen(std::string& error);

private:
    struct OutputFrame
    {
        std::unique_ptr<SharedFrame> frame;
        std::uint32_t generation = 0;
        // A change the show drew before it learnt of a resize may yet come.
        bool staleMayCome = false;
        bool changed = false;
        std::vector<wayland::PixelRect> damage;
    };

    FrameReceiver() = default;
    void Handle(const unsigned char* message, std::size_t size);
    void HandleChanged(const unsigned char* message, std::size_t size);
    void End(std::string reason);

    ChannelSocket socket_;
    ChannelSocket showEnd_;
    std::vector<OutputFrame> outputs_;
    std::string endReason_;
};

} // namespace vantro::framechannel
