#include "transition/compose/ComposeFrame.h"

#include "transition/compose/OwnStylePlan.h"

#include "effects/EffectGeometry.h"
#include "effects/Effects.h"
#include "effects/PixelStyles.h"
#include "effects/RectangleStyles.h"
#include "effects/RegionStyles.h"
#include "effects/TableStyles.h"
#include "raster/RasterOps.h"

#include <algorithm>
#include <array>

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

// Whether a table style's frame can skip putting the old frame on the screen
// first: the table holds the process's own routine for it, which can draw
// straight from the old frame; no handler is shown the old frame; and the
// bitmaps are the one size that routine is made for.
bool ComposesStraightFromTheOldFrame(const FrameState& state, const EffectTable& effects)
{
    return effects[state.style].Routine == Effects[state.style].Routine &&
           !(state.events && state.events->beforeNewFrame) && state.progress > 0 && state.progress < 100 &&
           DistinctOfOneSize(state.screen, state.oldFrame, state.picture) &&
           state.pictureRect == state.screen.Bounds();
}

// Styles 128..150: the effect table draws the frame. Its routines are only
// called strictly inside the transition; the two ends are drawn here. The
// repaint is left to the owner's event loop.
void ComposeThroughTable(FrameState& state, FrameOutput& output, const EffectTable& effects)
{
    const Rect rect = state.pictureRect;
    if (ComposesStraightFromTheOldFrame(state, effects)) {
        ComposeTableStyle(state.style, state.screen, state.oldFrame, state.picture, rect, state.step,
                          state.progress);
        output.InvalidatePictureRect(rect);
        AfterNewFrame(state);
        return;
    }
    Draw(state.screen, 0, 0, state.oldFrame);
    BeforeNewFrame(state);
    if (state.progress >= 100) {
        Draw(state.screen, 0, 0, state.picture);
    } else if (state.progress > 0) {
        if (const EffectRoutine routine = effects[state.style].Routine)
            routine(state.screen, state.picture, rect, state.step, state.progress);
    }
    output.InvalidatePictureRect(rect);
    AfterNewFrame(state);
}

// The part of the screen that a copy is sure to overwrite: its destination
// inside the screen, when every pixel it reads lies in the picture.
Rect OverwrittenBy(const StyleCopy& copy, const Bitmap& screen, const Bitmap& picture)
{
    const Rect target = copy.r.Intersect(screen.Bounds());
    const Rect read = copy.s.Intersect(picture.Bounds());
    const bool mirrored = copy.mirrorH || copy.mirrorV; // FlipCopy clips its source first
    if (copy.r.IsEmpty() || read.IsEmpty() || (!mirrored && !(read == copy.s)))
        return {};
    return target;
}

// Puts the old frame on the screen except where the copies of this frame
// will draw over it anyway, and except outside offOld, where the screen
// holds it already: the frame comes out the same, and the styles whose
// copies cover most of the picture, or grow from frame to frame, no longer
// pay for a full copy of the old frame first. The screen is cut along the
// copies' edges into at most 9 x 9 cells; each run of cells that no copy
// covers gets the old frame within offOld.
void DrawOldFrameAround(Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture,
                        const StyleCopies& copies, const Rect& offOld)
{
    std::array<Rect, kMaxStyleCopies> covered{};
    std::array<int, 2 + 2 * kMaxStyleCopies> xs{}, ys{};
    int coveredCount = 0, xCount = 0, yCount = 0;
    xs[xCount++] = 0;
    xs[xCount++] = screen.Width();
    ys[yCount++] = 0;
    ys[yCount++] = screen.Height();
    for (int i = 0; i < copies.count; ++i) {
        const Rect c = OverwrittenBy(copies.copies[std::size_t(i)], screen, picture);
        if (c.IsEmpty())
            continue;
        covered[std::size_t(coveredCount++)] = c;
        xs[std::size_t(xCount++)] = c.left;
        xs[std::size_t(xCount++)] = c.right;
        ys[std::size_t(yCount++)] = c.top;
        ys[std::size_t(yCount++)] = c.bottom;
    }
    std::sort(xs.begin(), xs.begin() + xCount);
    std::sort(ys.begin(), ys.begin() + yCount);
    xCount = int(std::unique(xs.begin(), xs.begin() + xCount) - xs.begin());
    yCount = int(std::unique(ys.begin(), ys.begin() + yCount) - ys.begin());

    auto isCovered = [&](int x, int y) {
        for (int i = 0; i < coveredCount; ++i)
            if (covered[std::size_t(i)].Contains(x, y))
                return true;
        return false;
    };
    for (int j = 0; j + 1 < yCount; ++j) {
        int runLeft = -1;
        for (int i = 0; i + 1 < xCount; ++i) {
            // A cell lies wholly inside or outside each covered rectangle,
            // so its top-left pixel speaks for it.
            const bool open = !isCovered(xs[std::size_t(i)], ys[std::size_t(j)]);
            if (open && runLeft < 0)
                runLeft = xs[std::size_t(i)];
            const bool last = i + 2 == xCount;
            if (runLeft >= 0 && (!open || last)) {
                const Rect run =
                    Rect{runLeft, ys[std::size_t(j)], open ? xs[std::size_t(i + 1)] : xs[std::size_t(i)],
                         ys[std::size_t(j + 1)]}
                        .Intersect(offOld);
                if (!run.IsEmpty())
                    StretchCopy(screen, run, oldFrame, run);
                runLeft = -1;
            }
        }
    }
}

// The smallest rectangle holding the parts of every copy on the screen.
Rect Drawn(const StyleCopies& copies, const Bitmap& screen)
{
    Rect drawn{};
    for (int i = 0; i < copies.count; ++i) {
        const Rect r = copies.copies[std::size_t(i)].r.Intersect(screen.Bounds());
        if (r.IsEmpty())
            continue;
        drawn = drawn.IsEmpty() ? r
                                : Rect{std::min(drawn.left, r.left), std::min(drawn.top, r.top),
                                       std::max(drawn.right, r.right), std::max(drawn.bottom, r.bottom)};
    }
    return drawn;
}

// Whether every copy of a rectangle style shows the picture where it lies,
// whole, on bitmaps of one size: the frame is then a reveal of the picture
// through the copies' rectangles.
bool CopiesInPlace(const StyleCopies& copies, const FrameState& state)
{
    if (!DistinctOfOneSize(state.screen, state.oldFrame, state.picture))
        return false;
    const Rect whole = state.picture.Bounds();
    for (int i = 0; i < copies.count; ++i) {
        const StyleCopy& copy = copies.copies[std::size_t(i)];
        if (!(copy.r == copy.s) || copy.mirrorH || copy.mirrorV || !(copy.r.Intersect(whole) == copy.r))
            return false;
    }
    return true;
}

// The rectangles of a frame's copies, as one region.
Region CopiesRegion(const StyleCopies& copies)
{
    std::array<Rect, kMaxStyleCopies> rects{};
    for (int i = 0; i < copies.count; ++i)
        rects[std::size_t(i)] = copies.copies[std::size_t(i)].r;
    return Region::FromRects(std::span(rects.data(), std::size_t(copies.count)));
}

// A reveal's frame over the frame before it (see ScreenHistory): the screen
// shows the picture through clip and the old frame elsewhere, drawing only
// where the screen does not show them yet. Gives where it drew: the rest of
// the screen is as the frame before left it.
Region DrawRevealOver(Bitmap& screen, const Region& clip, const Bitmap& picture, const Bitmap& oldFrame,
                      const ScreenHistory& before)
{
    const Region oldAgain = before.offOld.Subtract(clip);
    const Region newNow = before.newInside ? clip.Subtract(before.offOld) : clip;
    DrawThroughRegion(screen, oldAgain, 0, 0, oldFrame);
    DrawThroughRegion(screen, newNow, 0, 0, picture);
    return oldAgain.Union(newNow);
}

OwnStyleFacts FactsOf(const FrameState& state, const StyleCopies& copies)
{
    return {.style = state.style,
            .progress = state.progress,
            .beforeHandler = state.events && state.events->beforeNewFrame,
            .customDraw = state.events && state.events->customDraw,
            .afterHandler = state.events && state.events->afterNewFrame,
            .copiesInPlace = IsRectangleStyle(state.style) && CopiesInPlace(copies, state),
            .oneSize = DistinctOfOneSize(state.screen, state.oldFrame, state.picture),
            .history = state.history != nullptr};
}

// Styles 0..127: the control's own composition, as its plan says. before:
// what the frame before left on the screen; after: set to what this frame
// leaves, when it can tell.
void ComposeOwnStyle(FrameState& state, FrameOutput& output, const ScreenHistory& before,
                     std::optional<ScreenHistory>& after)
{
    Bitmap& screen = state.screen;
    const Bitmap& picture = state.picture;
    const Rect whole = picture.Bounds();
    const FrameGeometry geometry = EffectGeometry(whole, state.step, state.progress);
    StyleCopies copies;
    if (IsRectangleStyle(state.style))
        copies = RectangleStyleCopies(state.style, geometry);
    const OwnStylePlan plan = PlanOwnStyleFrame(FactsOf(state, copies));

    if (plan.oldFrame == OldFramePass::Whole)
        Draw(screen, 0, 0, state.oldFrame);
    else if (plan.oldFrame == OldFramePass::AroundCopies)
        DrawOldFrameAround(screen, state.oldFrame, picture, copies, before.offOld.Bounds());
    BeforeNewFrame(state);
    if (plan.oldFrameOnly)
        return;

    std::optional<Region> clip;
    if (plan.clip == ClipSource::Copies)
        clip = CopiesRegion(copies);
    else if (plan.clip == ClipSource::RegionStyle)
        clip = RegionStyleClip(state.style, geometry, state.progress);
    else if (plan.clip == ClipSource::CustomDraw)
        state.events->customDraw(state.picture, screen, clip);
    if (plan.intermediateCopies)
        for (const StyleCopy& copy : copies.Intermediate()) {
            DrawStyleCopy(screen, picture, copy);
            output.InvalidatePictureRect(copy.r);
        }
    if (plan.jumpToEnd)
        state.progress = 100;

    // Where a reveal drawn over the frame before, or a turn, changed the
    // screen: often far less than the picture.
    std::optional<Region> changed;
    switch (plan.picture) {
    case PicturePass::None:
        break;
    case PicturePass::Whole:
        Draw(screen, 0, 0, picture);
        break;
    case PicturePass::LastCopy:
        DrawStyleCopy(screen, picture, copies.Final());
        break;
    case PicturePass::RevealOver:
    case PicturePass::SplitByRegion:
    case PicturePass::ThroughClip:
        if (!clip)
            Draw(screen, 0, 0, picture);
        else if (plan.picture == PicturePass::RevealOver)
            changed = DrawRevealOver(screen, *clip, picture, state.oldFrame, before);
        else if (plan.picture == PicturePass::SplitByRegion)
            DrawSplitByRegion(screen, *clip, picture, state.oldFrame);
        else
            DrawThroughRegion(screen, *clip, 0, 0, picture);
        break;
    case PicturePass::PixelFrame: {
        const PixelFrame frame{state.style, &state.oldFrame, &picture, state.progress};
        const bool taken = plan.offerPixelFrame && output.TakePixelFrame(frame);
        if (!taken)
            ComposePixelFrame(screen, frame);
        if (plan.history == HistoryAfter::Turned) {
            // From the frame before, only the turned part and the one
            // before it changed.
            Region turned = TurnedPart(frame);
            changed = before.ShownOffOld().Union(turned);
            after = taken ? ScreenHistory{Region(whole), false, std::move(turned)}
                          : ScreenHistory{std::move(turned), false};
        }
        break;
    }
    case PicturePass::PixelStyle:
        DrawPixelStyle(state.style, screen, picture, state.progress);
        break;
    }

    if (plan.history == HistoryAfter::CopiesDrawn)
        after = ScreenHistory{Region(Drawn(copies, screen)), false};
    else if (plan.history == HistoryAfter::Reveal && clip)
        after = ScreenHistory{clip->Intersect(Region(screen.Bounds())), true};
    if (plan.invalidateChanged && changed) {
        output.InvalidatePictureRegion(*changed);
    } else {
        // Copies that uncovered the picture in one pass are invalidated in
        // the order they would have been drawn.
        if (plan.clip == ClipSource::Copies)
            for (const StyleCopy& copy : copies.Intermediate())
                output.InvalidatePictureRect(copy.r);
        output.InvalidatePictureRect(plan.invalidateLastCopy ? copies.Final().r : whole);
    }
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
    const ScreenHistory before =
        state.history ? std::move(*state.history) : ScreenHistory{Region(state.screen.Bounds()), false};
    // A frame composed inside one of this frame's handlers cannot tell what
    // this one has drawn so far; and whatever such a frame leaves, the next
    // frame starts from what this one tells at its end, once every handler
    // has returned.
    if (state.history)
        *state.history = ScreenHistory{Region(state.screen.Bounds()), false};
    std::optional<ScreenHistory> after;
    if (state.style >= kFirstTableStyle && state.style <= kLastStyle)
        ComposeThroughTable(state, output, effects);
    else
        ComposeOwnStyle(state, output, before, after);
    if (state.history)
        *state.history = after ? std::move(*after) : ScreenHistory{Region(state.screen.Bounds()), false};
}

} // namespace vantro
