#include "transition/compose/OwnStylePlan.h"

#include "effects/Effects.h"
#include "effects/PixelStyles.h"
#include "effects/RectangleStyles.h"
#include "effects/RegionStyles.h"

namespace vantro {

OwnStylePlan PlanOwnStyleFrame(const OwnStyleFacts& facts)
{
    const int style = facts.style;
    const bool rectangles = IsRectangleStyle(style);
    const bool inBetween = facts.progress > 0 && facts.progress < 100;
    // A handler of the frame event is shown the whole old frame; without
    // one, a frame in between may draw the old frame and the picture in one
    // pass.
    const bool onePass = inBetween && !facts.beforeHandler;
    // Reveals, and rectangle styles whose copies only uncover the picture in
    // place, draw through a region from the old frame and the picture.
    const bool copiesAsReveal = rectangles && facts.copiesInPlace && onePass;
    const bool splitPass = (IsRegionStyle(style) && onePass) || copiesAsReveal;
    const bool pixelPass = IsPixelStyle(style) && onePass;
    const bool copiesOnly = rectangles && !copiesAsReveal && onePass;

    OwnStylePlan plan;
    plan.oldFrame = copiesOnly               ? OldFramePass::AroundCopies
                    : splitPass || pixelPass ? OldFramePass::None
                                             : OldFramePass::Whole;
    if (style < 0 || style >= kFirstTableStyle) {
        plan.oldFrameOnly = true;
        return plan;
    }
    if (style == 0)
        plan.clip = facts.customDraw ? ClipSource::CustomDraw : ClipSource::None;
    else if (copiesAsReveal)
        plan.clip = ClipSource::Copies;
    else if (IsRegionStyle(style))
        plan.clip = ClipSource::RegionStyle;
    plan.intermediateCopies = rectangles && !copiesAsReveal;
    plan.jumpToEnd = style == 0 && !facts.customDraw;

    if (plan.jumpToEnd || facts.progress >= 100)
        plan.picture = PicturePass::Whole;
    else if (!inBetween)
        plan.picture = PicturePass::None;
    else if (plan.intermediateCopies)
        plan.picture = PicturePass::LastCopy;
    else if (IsPixelStyle(style))
        plan.picture = pixelPass ? PicturePass::PixelFrame : PicturePass::PixelStyle;
    else if (splitPass)
        plan.picture = facts.history && facts.oneSize ? PicturePass::RevealOver : PicturePass::SplitByRegion;
    else
        plan.picture = PicturePass::ThroughClip;

    // A handler after the frame is shown the screen, so it must hold the
    // frame; and it may draw anywhere on it.
    plan.offerPixelFrame = pixelPass && !facts.afterHandler && facts.oneSize;
    if (!facts.afterHandler) {
        if (copiesOnly)
            plan.history = HistoryAfter::CopiesDrawn;
        else if (splitPass)
            plan.history = HistoryAfter::Reveal;
        // A turn changes the old frame only where it shows the picture.
        else if (pixelPass && style != kFadeStyle && facts.history)
            plan.history = HistoryAfter::Turned;
    }
    plan.invalidateChanged = !facts.afterHandler && (plan.picture == PicturePass::RevealOver ||
                                                     plan.history == HistoryAfter::Turned);
    plan.invalidateLastCopy = rectangles && plan.picture != PicturePass::Whole;
    return plan;
}

} // namespace vantro
