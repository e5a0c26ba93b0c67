#pragma once

#include "wayland/FrameView.h"

#include <cstddef>
#include <cstdint>

namespace vantro::framechannel {

// The messages of the frame channel, one per SOCK_SEQPACKET record. Both ends
// are on one machine and one build, so they are the structs' own bytes.
//
// Each output's frame has a generation, raised when the keeper remakes it at a
// new size. A change names the generation it was drawn into, so that a change
// to a frame already replaced is recognised and dropped.
enum class MessageType : std::uint32_t {
    // Show to keeper: ChangedHeader, then `count` PixelRects.
    Changed = 1,
    // Keeper to show: the change is presented; the frame may be drawn again.
    Acknowledged = 2,
    // Keeper to show, with the new memory as SCM_RIGHTS: the output's frame is
    // now this one, of this size. Any change in flight is given up.
    Resized = 3,
};

// Rectangles one change can name; the show merges more into their bounds.
constexpr std::size_t kMaxChangedRects = 64;

struct ChangedHeader
{
    MessageType type = MessageType::Changed;
    std::uint32_t output = 0;
    std::uint32_t generation = 0;
    std::uint32_t count = 0;
};

struct AcknowledgedMessage
{
    MessageType type = MessageType::Acknowledged;
    std::uint32_t output = 0;
    std::uint32_t generation = 0;
};

struct ResizedMessage
{
    MessageType type = MessageType::Resized;
    std::uint32_t output = 0;
    std::uint32_t generation = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

constexpr std::size_t kMaxMessageBytes =
    sizeof(ChangedHeader) + kMaxChangedRects * sizeof(wayland::PixelRect);

} // namespace vantro::framechannel
