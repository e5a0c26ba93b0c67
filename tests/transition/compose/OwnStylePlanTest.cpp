// How a frame of styles 0..127 is drawn, decided from its facts alone: one
// row per kind of frame.
#include "transition/compose/OwnStylePlan.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

constexpr int kWipe = 5;     // a rectangle style
constexpr int kCircle = 84;  // a region style
constexpr int kFade = 118;   // the cross-fade
constexpr int kTurn = 120;   // a turn about a corner
constexpr int kBeyond = 151; // outside the style type

using Old = OldFramePass;
using Clip = ClipSource;
using Pass = PicturePass;
using enum HistoryAfter;

// The expected plan is compared whole with ==, so every field a row does not name must keep its
// default in the result.
struct PlanCase
{
    const char* what;
    OwnStyleFacts facts;
    OwnStylePlan plan;
};

// One row per combination of style kind, progress end, handler, copiesInPlace, oneSize and
// history.
TEST(OwnStylePlanTest, EachKindOfFrameGetsItsPlan)
{
    // A before-handler forces Old::Whole and drops the history update; an after-handler keeps a
    // reveal but drops its history and invalidateChanged; without a history, or on bitmaps of two
    // sizes, a region reveal falls back to SplitByRegion; a turn on two sizes keeps its history
    // but is not offered as a pixel frame; a turn at 0 only draws the whole old frame.
    const PlanCase cases[] = {
        {"copies over the old frame",
         {.style = kWipe, .progress = 50, .oneSize = true, .history = true},
         {.oldFrame = Old::AroundCopies,
          .intermediateCopies = true,
          .picture = Pass::LastCopy,
          .history = CopiesDrawn,
          .invalidateLastCopy = true}},
        {"copies in place, a reveal over the frame before",
         {.style = kWipe, .progress = 50, .copiesInPlace = true, .oneSize = true, .history = true},
         {.oldFrame = Old::None,
          .clip = Clip::Copies,
          .picture = Pass::RevealOver,
          .history = Reveal,
          .invalidateChanged = true,
          .invalidateLastCopy = true}},
        {"copies in place shown to a handler first",
         {.style = kWipe,
          .progress = 50,
          .beforeHandler = true,
          .copiesInPlace = true,
          .oneSize = true,
          .history = true},
         {.oldFrame = Old::Whole,
          .intermediateCopies = true,
          .picture = Pass::LastCopy,
          .invalidateLastCopy = true}},
        {"copies in place, a handler after the frame",
         {.style = kWipe,
          .progress = 50,
          .afterHandler = true,
          .copiesInPlace = true,
          .oneSize = true,
          .history = true},
         {.oldFrame = Old::None,
          .clip = Clip::Copies,
          .picture = Pass::RevealOver,
          .invalidateLastCopy = true}},
        {"copies at the start",
         {.style = kWipe, .progress = 0, .copiesInPlace = true, .oneSize = true},
         {.oldFrame = Old::Whole,
          .intermediateCopies = true,
          .picture = Pass::None,
          .invalidateLastCopy = true}},
        {"copies at the end",
         {.style = kWipe, .progress = 100, .oneSize = true},
         {.oldFrame = Old::Whole, .intermediateCopies = true, .picture = Pass::Whole}},
        {"a reveal over the frame before",
         {.style = kCircle, .progress = 40, .oneSize = true, .history = true},
         {.oldFrame = Old::None,
          .clip = Clip::RegionStyle,
          .picture = Pass::RevealOver,
          .history = Reveal,
          .invalidateChanged = true}},
        {"a reveal without a history",
         {.style = kCircle, .progress = 40, .oneSize = true},
         {.oldFrame = Old::None,
          .clip = Clip::RegionStyle,
          .picture = Pass::SplitByRegion,
          .history = Reveal}},
        {"a reveal on bitmaps of two sizes",
         {.style = kCircle, .progress = 40, .history = true},
         {.oldFrame = Old::None,
          .clip = Clip::RegionStyle,
          .picture = Pass::SplitByRegion,
          .history = Reveal}},
        {"a reveal shown to a handler first",
         {.style = kCircle, .progress = 40, .beforeHandler = true, .oneSize = true, .history = true},
         {.oldFrame = Old::Whole, .clip = Clip::RegionStyle, .picture = Pass::ThroughClip}},
        {"a reveal at the end still makes its region",
         {.style = kCircle, .progress = 100, .oneSize = true, .history = true},
         {.oldFrame = Old::Whole, .clip = Clip::RegionStyle, .picture = Pass::Whole}},
        {"a fade",
         {.style = kFade, .progress = 30, .oneSize = true, .history = true},
         {.oldFrame = Old::None, .picture = Pass::PixelFrame, .offerPixelFrame = true}},
        {"a turn",
         {.style = kTurn, .progress = 30, .oneSize = true, .history = true},
         {.oldFrame = Old::None,
          .picture = Pass::PixelFrame,
          .offerPixelFrame = true,
          .history = Turned,
          .invalidateChanged = true}},
        {"a turn without a history",
         {.style = kTurn, .progress = 30, .oneSize = true},
         {.oldFrame = Old::None, .picture = Pass::PixelFrame, .offerPixelFrame = true}},
        {"a turn on bitmaps of two sizes",
         {.style = kTurn, .progress = 30, .history = true},
         {.oldFrame = Old::None, .picture = Pass::PixelFrame, .history = Turned, .invalidateChanged = true}},
        {"a turn before a handler after the frame",
         {.style = kTurn, .progress = 30, .afterHandler = true, .oneSize = true, .history = true},
         {.oldFrame = Old::None, .picture = Pass::PixelFrame}},
        {"a turn shown to a handler first",
         {.style = kTurn, .progress = 30, .beforeHandler = true, .oneSize = true, .history = true},
         {.oldFrame = Old::Whole, .picture = Pass::PixelStyle}},
        {"a turn at the start", {.style = kTurn, .progress = 0, .oneSize = true}, {.oldFrame = Old::Whole}},
        {"no effect",
         {.style = 0, .progress = 4},
         {.oldFrame = Old::Whole, .jumpToEnd = true, .picture = Pass::Whole}},
        {"no effect, its handler drawing",
         {.style = 0, .progress = 50, .customDraw = true},
         {.oldFrame = Old::Whole, .clip = Clip::CustomDraw, .picture = Pass::ThroughClip}},
        {"no effect, its handler drawing the last frame",
         {.style = 0, .progress = 100, .customDraw = true},
         {.oldFrame = Old::Whole, .clip = Clip::CustomDraw, .picture = Pass::Whole}},
        {"a style number outside the type", {.style = kBeyond, .progress = 50}, {.oldFrameOnly = true}},
    };
    // PlanOwnStyleFrame gets only the facts, so each row checks that the plan depends on nothing
    // else.
    for (const PlanCase& k : cases)
        EXPECT_TRUE(PlanOwnStyleFrame(k.facts) == k.plan) << k.what;
}

} // namespace
} // namespace vantro
