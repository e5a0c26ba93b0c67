#include "transition/compose/ComposeFrame.h"

#include "effects/EffectGeometry.h"
#include "effects/Effects.h"
#include "effects/PixelStyles.h"
#include "effects/RectangleStyles.h"
#include "raster/RasterOps.h"
#include "transition/compose/RegionStyles.h"

namespace vantro {

namespace {

void BeforeNewFrame(FrameState& state)
{
    if (state.events && state.events->beforeNewFrame)
        state.events->beforeNewFrame(state.picture, state.screen);
}

void AfterNewFrame(FrameState& state)
{
    if (state.events && state.events->afterNewFrame)
        state.events->afterNewFrame(state.picture, state.screen);
}

// Styles 128..150: the effect table draws the frame. Its routines are only
// called strictly inside the transition; the two ends are drawn here. The
// repaint is left to the owner's event loop.
void ComposeThroughTable(FrameState& state, FrameOutput& output, const EffectTable& effects)
{
    Draw(state.screen, 0, 0, state.oldFrame);
    BeforeNewFrame(state);
    const Rect rect = state.pictureRect;
    if (state.progress >= 100) {
        Draw(state.screen, 0, 0, state.picture);
    } else if (state.progress > 0) {
        if (const TEffectRoutine routine = effects[state.style].Routine)
            routine(state.screen, state.picture, rect, state.step, state.progress);
    }
    output.InvalidatePictureRect(rect);
    AfterNewFrame(state);
}

// Styles 0..127: the control's own composition.
void ComposeOwnStyle(FrameState& state, FrameOutput& output)
{
    Bitmap& screen = state.screen;
    const Bitmap& picture = state.picture;
    Draw(screen, 0, 0, state.oldFrame);
    BeforeNewFrame(state);
    // A style number outside the style type leaves the old frame as it is.
    if (state.style < 0 || state.style >= kFirstTableStyle)
        return;

    const int style = state.style;
    const Rect whole = picture.Bounds();
    const FrameGeometry geometry = EffectGeometry(whole, state.step, state.progress);
    Rect invalid = whole;
    // G, or for style 0 the region the handler left on the screen.
    std::optional<Region> clip;
    StyleCopies copies;

    if (style == 0) {
        if (state.events && state.events->customDraw) {
            state.events->customDraw(state.picture, screen, clip);
        } else {
            // No effect: the new picture replaces the old one in this one
            // frame and the owner finds the end at once. The full draw below
            // puts it on the screen.
            state.progress = 100;
        }
    } else if (IsRectangleStyle(style)) {
        copies = RectangleStyleCopies(style, geometry);
        for (const StyleCopy& copy : copies.Intermediate()) {
            DrawStyleCopy(screen, picture, copy);
            output.InvalidatePictureRect(copy.r);
        }
        invalid = copies.Final().r;
    } else if (IsPixelStyle(style)) {
        // At the two ends the frame is the old one or the whole new picture
        // (drawn below), so the pixel pass is only made in between.
        if (state.progress > 0 && state.progress < 100)
            DrawPixelStyle(style, screen, picture, state.progress);
    } else {
        clip = RegionStyleClip(style, geometry, state.progress);
    }

    if (state.progress >= 100) {
        Draw(screen, 0, 0, picture);
    } else if (state.progress > 0) {
        if (IsRectangleStyle(style))
            DrawStyleCopy(screen, picture, copies.Final());
        else if (!IsPixelStyle(style)) {
            if (clip)
                DrawThroughRegion(screen, *clip, 0, 0, picture);
            else
                Draw(screen, 0, 0, picture);
        }
    }

    output.InvalidatePictureRect(invalid);
    AfterNewFrame(state);
    if (!state.painting)
        output.UpdateNow();
}

} // namespace

void ComposeFrame(FrameState& state, FrameOutput& output)
{
    ComposeFrame(state, output, Effects);
}

void ComposeFrame(FrameState& state, FrameOutput& output, const EffectTable& effects)
{
    if (state.style >= kFirstTableStyle && state.style <= kLastStyle)
        ComposeThroughTable(state, output, effects);
    else
        ComposeOwnStyle(state, output);
}

} // namespace vantro
