#pragma once

#include <cstdint>

namespace vantro {

// What decides how a frame of styles 0..127 is drawn, known before any of it
// is.
struct OwnStyleFacts
{
    int style = 0;
    int progress = 0;
    bool beforeHandler = false;
    bool customDraw = false;
    bool afterHandler = false;
    // A rectangle style whose copies all show the picture where it lies,
    // whole, on bitmaps of one size.
    bool copiesInPlace = false;
    // The screen, the old frame and the picture are distinct and of one size.
    bool oneSize = false;
    // The owner keeps what each frame leaves on the screen for the next.
    bool history = false;
};

// How the old frame goes on the screen first.
enum class OldFramePass : std::uint8_t {
    Whole,
    // Except where the frame's copies will draw over it, and where the
    // screen holds it already.
    AroundCopies,
    // Not first: the picture's pass draws it where it shows.
    None,
};

// Where the region that shows the new picture comes from.
enum class ClipSource : std::uint8_t {
    None,
    // The rectangles of the style's copies.
    Copies,
    // The region style; made at every progress, as some styles draw random
    // numbers for it. It may give none: the picture then shows whole.
    RegionStyle,
    // The style-0 handler, which draws and may set it.
    CustomDraw,
};

// How the new picture reaches the screen.
enum class PicturePass : std::uint8_t {
    // Not at all: the frame at the start.
    None,
    // All of it: the frame at the end.
    Whole,
    // The style's last copy (the ones before it are drawn first).
    LastCopy,
    // Through the clip, and the old frame elsewhere, drawn only where the
    // frame before differs.
    RevealOver,
    // Through the clip, and the old frame elsewhere, in one pass.
    SplitByRegion,
    // Through the clip over the old frame.
    ThroughClip,
    // The pixel style's frame from the old frame and the picture.
    PixelFrame,
    // The pixel style drawn over what the screen holds.
    PixelStyle,
};

// What the frame leaves on the screen, for the next one.
enum class HistoryAfter : std::uint8_t {
    // Unknown: the next frame draws all of it.
    Unknown,
    // The old frame with the copies drawn over it.
    CopiesDrawn,
    // The picture through the clip, the old frame elsewhere.
    Reveal,
    // The old frame with the turned picture over it.
    Turned,
};

// How one frame of styles 0..127 is drawn, decided at once from its facts.
struct OwnStylePlan
{
    OldFramePass oldFrame = OldFramePass::Whole;
    // A style number outside the style type: the frame is the old one, and
    // nothing follows the before-frame handler.
    bool oldFrameOnly = false;
    ClipSource clip = ClipSource::None;
    // The copies before the last are drawn, each invalidated as drawn.
    bool intermediateCopies = false;
    // Style 0 without its handler: the new picture replaces the old one in
    // this frame, the last of the transition.
    bool jumpToEnd = false;
    PicturePass picture = PicturePass::None;
    // The pixel frame may be left to the owner to show straight from its two
    // pictures.
    bool offerPixelFrame = false;
    HistoryAfter history = HistoryAfter::Unknown;
    // Only the region the frame changed is invalidated; otherwise rectangles.
    bool invalidateChanged = false;
    // The rectangle invalidated last is the style's last copy, not the whole
    // picture.
    bool invalidateLastCopy = false;

    friend bool operator==(const OwnStylePlan&, const OwnStylePlan&) = default;
};

OwnStylePlan PlanOwnStyleFrame(const OwnStyleFacts& facts);

} // namespace vantro
