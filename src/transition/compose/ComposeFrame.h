#pragma once

#include "effects/PixelStyles.h"
#include "raster/Bitmap.h"
#include "raster/Region.h"

#include <functional>
#include <optional>
#include <utility>

namespace vantro {

struct EffectTable;

// One frame event: the new picture (a bitmap copy) and the frame being composed.
using FrameEvent = std::function<void(Bitmap& picture, Bitmap& screen)>;
// The style-0 drawing hook. Besides drawing into screen, the handler may set
// screenClip: the region of screen through which the new picture then appears
// (left unset: the whole picture).
using CustomDrawEvent =
    std::function<void(Bitmap& picture, Bitmap& screen, std::optional<Region>& screenClip)>;

struct FrameEvents
{
    FrameEvent beforeNewFrame;
    CustomDrawEvent customDraw;
    FrameEvent afterNewFrame;
};

// What the owner of a transition (the control, or a tool rendering a single
// frame) does with the composed frame.
class FrameOutput
{
public:
    virtual ~FrameOutput() = default;
    // r is in picture coordinates.
    virtual void InvalidatePictureRect(const Rect& r) = 0;
    // The same for a region that a frame changed: an owner that repaints
    // only rectangles repaints its bounds.
    virtual void InvalidatePictureRegion(const Region& r) { InvalidatePictureRect(r.Bounds()); }
    // Put what was invalidated on the screen now (skipped while painting).
    virtual void UpdateNow() = 0;
    // Offers a frame of a pixel style to be shown straight from its two
    // pictures (see ComposePixelFrameWide) instead of being written into the
    // screen. An owner that takes it (true) leaves the screen as it was and
    // writes the frame there itself before anything reads the screen or the
    // pictures go.
    virtual bool TakePixelFrame(const PixelFrame& /*frame*/) { return false; }
};

// For frames composed off screen (a tool, a benchmark, a test): nothing to
// repaint.
class DiscardFrameOutput final : public FrameOutput
{
public:
    void InvalidatePictureRect(const Rect&) override {}
    void UpdateNow() override {}
};

// What a frame left on the screen, kept by the owner from one frame of a
// transition to the next, so that a frame redraws only what differs from the
// one before. At the start of a transition (or whenever the owner cannot
// tell): offOld the whole screen, newInside false.
struct ScreenHistory
{
    ScreenHistory() = default;
    ScreenHistory(Region offOldIn, bool newInsideIn, std::optional<Region> shownOffOldIn = std::nullopt)
        : offOld(std::move(offOldIn)), newInside(newInsideIn), shownOffOld(std::move(shownOffOldIn))
    {
    }

    // Where the screen may differ from the old frame.
    Region offOld;
    // Whether the screen holds the new picture, in place, all over offOld.
    bool newInside = false;
    // Where the frame last composed may differ from the old frame, when that
    // is not offOld: a frame the owner took (see FrameOutput::TakePixelFrame)
    // left the screen as it was.
    std::optional<Region> shownOffOld;

    const Region& ShownOffOld() const { return shownOffOld ? *shownOffOld : offOld; }
};

// Everything one frame reads and writes. The three bitmaps have the size the
// screen got at the start of the transition.
struct FrameState
{
    Bitmap& screen;
    const Bitmap& oldFrame;
    Bitmap& picture;
    int progress = 0;   // 0..100; style 0 without a handler sets it to 100
    int step = 4;       // 1..100
    int style = 0;      // 0..150
    Rect pictureRect{}; // (0, 0, w, h) of the control's picture, handed to effect routines
    bool painting = false;
    const FrameEvents* events = nullptr;
    // Set by each frame for the next; null: every frame is drawn whole.
    ScreenHistory* history = nullptr;
};

// Composes the frame for state.progress into state.screen.
void ComposeFrame(FrameState& state, FrameOutput& output);
// The same, with the routines of styles 128..150 taken from `effects` instead
// of the process's table (a test can watch how the table is called).
void ComposeFrame(FrameState& state, FrameOutput& output, const EffectTable& effects);

} // namespace vantro
