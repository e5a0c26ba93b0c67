/*
 * Tests ComposeFrame by composing single frames of a style at a progress from two noise bitmaps,
 * an old frame and a new picture, and comparing the screen and the recorded invalidations with
 * results built by hand or with a second composition. Frame::Compose draws on a fresh screen with
 * no history, while Frame::ComposeOnto draws in turn on one screen with a ScreenHistory kept
 * between calls. Several tests compare these two paths frame by frame. Tests of styles that draw
 * randomly reseed the shared random source before each composition so that both compositions
 * match. The table-routine tests share the file-level tableCalls and watchedOldFrame with
 * WatchRoutine, so those must be set before a composition reaches the routine.
 */
#include "transition/compose/ComposeFrame.h"

#include "effects/Effects.h"
#include "effects/RectangleStyles.h"
#include "effects/RegionStyles.h"
#include "raster/Random.h"
#include "raster/RasterOps.h"
#include "support/NoiseBitmap.h"
#include "support/RegionArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace vantro {
namespace {

// Keeps every invalidated rect and region in call order and counts UpdateNow calls, so tests can
// compare the exact invalidation sequence and how often a frame asked for an immediate repaint.
class RecordingOutput : public FrameOutput
{
public:
    std::vector<Rect> invalidated;
    std::vector<Region> invalidatedRegions;
    int updates = 0;
    void InvalidatePictureRect(const Rect& r) override { invalidated.push_back(r); }
    void InvalidatePictureRegion(const Region& r) override { invalidatedRegions.push_back(r); }

    // Every pixel invalidated, in any form.
    Region All() const
    {
        // Rects and regions go into one builder, so a test can ask Contains for any pixel no
        // matter which call invalidated it.
        RegionBuilder all;
        for (const Rect& r : invalidated)
            all.AddRect(r);
        for (const Region& r : invalidatedRegions)
            all.AddRegion(r);
        return all.Build();
    }
    void UpdateNow() override { ++updates; }
};

// Swaps the axes, so a W×H bitmap becomes H×W with source pixel (x, y) at (y, x); for example,
// 29×17 becomes 17×29.
Bitmap Transposed(const Bitmap& bitmap)
{
    Bitmap result(bitmap.Height(), bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            result.SetPixel(y, x, bitmap.Pixel(x, y));
    return result;
}

// Swaps left with top and right with bottom; {0, 0, 1, 480} becomes {0, 0, 480, 1}.
Rect Transposed(const Rect& r)
{
    return {r.top, r.left, r.bottom, r.right};
}

// One composed frame and what the composition told its owner.
struct Composed
{
    Bitmap screen;
    RecordingOutput output;
    // The progress the state holds after ComposeFrame returns, which can differ from the one
    // passed in; style 0 without a handler sets it to 100.
    int progress = 0;
};

// An old frame and a new picture of one size, built as noise bitmaps from seeds 1 and 2.
struct Frame
{
    Bitmap old;
    Bitmap picture;

    Frame(int width, int height)
        : old(test::NoiseBitmap(width, height, 1)), picture(test::NoiseBitmap(width, height, 2))
    {
    }
    Frame(Bitmap o, Bitmap p) : old(std::move(o)), picture(std::move(p)) {}

    // The state of a frame of the style at progress on `screen`.
    FrameState StateOn(Bitmap& screen, int style, int progress, const FrameEvents* events)
    {
        // Every state built here uses step 4 and the whole picture as pictureRect, which is why
        // other tests pass 4 to EffectGeometry to predict copies.
        return FrameState{.screen = screen,
                          .oldFrame = old,
                          .picture = picture,
                          .progress = progress,
                          .step = 4,
                          .style = style,
                          .pictureRect = picture.Bounds(),
                          .events = events};
    }

    Composed Compose(int style, int progress, const FrameEvents* events = nullptr, bool painting = false,
                     const EffectTable& table = Effects)
    {
        Composed result;
        // Whatever the screen held before, the frame starts from the old one.
        result.screen = Bitmap(old.Width(), old.Height(), 0x5A5A5A);
        FrameState state = StateOn(result.screen, style, progress, events);
        // StateOn does not take the painting flag, so it is set afterwards; with painting set, the
        // frame makes no UpdateNow call.
        state.painting = painting;
        // The table defaults to Effects; tests swap in a copy to watch or remove routines.
        ComposeFrame(state, result.output, table);
        result.progress = state.progress;
        return result;
    }

    // One frame of a transition composed in turn on `screen`, which keeps
    // what the frames before left there as `history` says.
    RecordingOutput ComposeOnto(Bitmap& screen, ScreenHistory& history, int style, int progress,
                                const FrameEvents* events = nullptr)
    {
        RecordingOutput output;
        FrameState state = StateOn(screen, style, progress, events);
        // Passing the history lets ComposeFrame rely on what earlier frames left on this screen,
        // so the caller must keep both screen and history for the whole run.
        state.history = &history;
        ComposeFrame(state, output);
        return output;
    }

    // The old frame with the new picture's pixels wherever `fromNew` names a
    // source pixel of it.
    Bitmap Expected(const std::function<bool(int x, int y, int& sx, int& sy)>& fromNew) const
    {
        // Starts from the old frame; each pixel's source defaults to the same coordinates, which
        // the callback may move before returning true to take that picture pixel. In the style 1
        // case, x = 320 takes picture column 1.
        Bitmap expected = old.Clone();
        for (int y = 0; y < old.Height(); ++y)
            for (int x = 0; x < old.Width(); ++x) {
                int sx = x, sy = y;
                if (fromNew(x, y, sx, sy))
                    expected.SetPixel(x, y, picture.Pixel(sx, sy));
            }
        return expected;
    }
};

// The expected invalidated rects are listed in the order ComposeFrame must report them.
struct EdgeCase
{
    const char* what;
    int style, w, h, progress;
    // Whether (x, y) shows the new picture, and from which of its pixels.
    std::function<bool(int x, int y, int& sx, int& sy)> fromNew;
    std::vector<Rect> invalidated;
};

TEST(ComposeFrameTest, EdgeCasesOfTheRectangleStyles)
{
    const EdgeCase cases[] = {
        {"12 at 0 still copies a one-pixel strip",
         12,
         640,
         480,
         0,
         [](int x, int, int&, int&) { return x == 0; },
         {{0, 0, 1, 480}, {639, 0, 640, 480}}},
        {"5 at 50 reveals the left half unscaled",
         5,
         640,
         480,
         50,
         [](int x, int, int&, int&) { return x < 320; },
         {{0, 0, 320, 480}}},
        {"14 at 10 unrolls with a mirrored strip",
         14,
         640,
         480,
         10,
         [](int x, int, int& sx, int&) {
             // Maps 64 to 127 and 95 to 96, so the strip's source columns run backwards.
             if (x >= 64 && x < 96)
                 sx = 191 - x; // strip 96..128 mirrored into 64..96
             return x < 96;
         },
         {{64, 0, 96, 480}, {0, 0, 64, 480}}},
        {"1 at 50 squeezes the picture into the right half",
         1,
         640,
         480,
         50,
         [](int x, int, int& sx, int&) {
             // Every second picture column is used: x = 320 takes column 1 and x = 639 takes
             // column 639.
             sx = 2 * (x - 320) + 1;
             return x >= 320;
         },
         {{320, 0, 640, 480}}},
        {"portrait: 5 at 50 starts from the height",
         5,
         48,
         64,
         50,
         [](int x, int, int&, int&) { return x < 24; },
         {{0, 0, 24, 64}}},
        {"37 at 100 is the whole picture",
         37,
         64,
         48,
         100,
         [](int, int, int&, int&) { return true; },
         {{0, 0, 64, 48}}},
    };
    // Each case uses a fresh Frame and expects exactly one UpdateNow, because Compose does not set
    // painting.
    for (const EdgeCase& c : cases) {
        Frame frame(c.w, c.h);
        const Composed composed = frame.Compose(c.style, c.progress);
        EXPECT_EQ(composed.screen, frame.Expected(c.fromNew)) << c.what;
        EXPECT_EQ(composed.output.invalidated, c.invalidated) << c.what;
        EXPECT_EQ(composed.output.updates, 1) << c.what;
    }
}

TEST(ComposeFrameTest, FadeTruncatesBothShares)
{
    // With white over black at 50, 255·50/100 = 127 and the black share adds 0, so truncation
    // gives 127 rather than 128.
    Frame white(Bitmap(4, 3, kWhite), Bitmap(4, 3, kBlack));
    EXPECT_EQ(white.Compose(118, 50).screen, Bitmap(4, 3, MakeColor(127, 127, 127)));

    Frame frame(23, 11);
    const Composed composed = frame.Compose(118, 37);
    for (int y = 0; y < 11; ++y)
        for (int i = 0; i < 23 * 3; ++i) {
            // Each byte of a 3-byte pixel is blended on its own with integer division, so at 37
            // the old byte gets 63/100 and the picture byte gets 37/100, and both are truncated
            // before adding.
            const int expected = frame.old.Row(y)[i] * 63 / 100 + frame.picture.Row(y)[i] * 37 / 100;
            ASSERT_EQ(composed.screen.Row(y)[i], expected) << i / 3 << "," << y;
        }
    // A fade invalidates the whole picture in one rect.
    EXPECT_EQ(composed.output.invalidated, std::vector<Rect>{frame.picture.Bounds()});
}

TEST(ComposeFrameTest, PivotsSwingAboutTheirCorners)
{
    const int w = 37, h = 23;
    // Each pivot lies one pixel outside a corner, not on it.
    const Point pivots[] = {{-1, -1}, {-1, h}, {w, -1}, {w, h}}; // styles 119..122
    Frame frame(w, h);
    for (int style = 119; style <= 122; ++style)
        for (const int progress : {1, 13, 50, 77, 99}) {
            const Point pivot = pivots[style - 119];
            // The angle goes from π/2 at progress 0 to 0 at progress 100; at 50 it is π/4.
            const double angle = (100 - progress) * std::numbers::pi / 200;
            const Bitmap expected = frame.Expected([&](int x, int y, int& sx, int& sy) {
                const double ox = x - pivot.x, oy = y - pivot.y;
                // Rotates the screen pixel's offset from the pivot to find its source and rounds
                // to the nearest pixel; sources that land outside the picture keep the old pixel.
                sx = pivot.x + int(std::nearbyint(ox * std::cos(angle) - oy * std::sin(angle)));
                sy = pivot.y + int(std::nearbyint(ox * std::sin(angle) + oy * std::cos(angle)));
                return sx >= 0 && sx < w && sy >= 0 && sy < h;
            });
            EXPECT_EQ(frame.Compose(style, progress).screen, expected) << style << " at " << progress;
        }
}

TEST(ComposeFrameTest, EveryStyleEndsOnTheNewPictureAndStartsOnTheOld)
{
    Frame frame(61, 43);
    // Style 0 without a customDraw handler jumps straight to the end, so this handler does nothing
    // except keep progress 0 showing the old frame.
    FrameEvents passive;
    passive.customDraw = [](Bitmap&, Bitmap&, std::optional<Region>&) {};
    for (int style = 0; style <= kLastStyle; ++style) {
        const FrameEvents* events = style == 0 ? &passive : nullptr;
        EXPECT_EQ(frame.Compose(style, 100, events).screen, frame.picture) << style;

        Bitmap expected = frame.old.Clone();
        // Rectangle styles still draw their intermediate copies at progress 0, so the expected
        // start is the old frame with those copies on it.
        if (IsRectangleStyle(style)) {
            const StyleCopies copies =
                RectangleStyleCopies(style, EffectGeometry(frame.picture.Bounds(), 4, 0));
            for (const StyleCopy& copy : copies.Intermediate())
                DrawStyleCopy(expected, frame.picture, copy);
        }
        EXPECT_EQ(frame.Compose(style, 0, events).screen, expected) << style;
    }
}

// Styles 1 to 57 are the rectangle styles checked here.
TEST(ComposeFrameTest, RectangleStylesInvalidateEachCopy)
{
    Frame frame(50, 30);
    for (int style = 1; style <= 57; ++style)
        for (const int progress : {0, 40, 100}) {
            const StyleCopies copies =
                RectangleStyleCopies(style, EffectGeometry(frame.picture.Bounds(), 4, progress));
            std::vector<Rect> expected;
            for (const StyleCopy& copy : copies.Intermediate())
                expected.push_back(copy.r);
            // The last frame draws the whole picture.
            expected.push_back(progress == 100 ? frame.picture.Bounds() : copies.Final().r);
            EXPECT_EQ(frame.Compose(style, progress).output.invalidated, expected)
                << style << " at " << progress;
        }
}

TEST(ComposeFrameTest, FramesDrawnAroundOrOverTheOldFrameAreTheSame)
{
    // Without a frame event the old frame is only drawn where the frame does
    // not draw anyway (rectangle styles), or together with the new picture in
    // one pass (reveals and table styles); a handler is shown the whole old
    // frame. Both must end alike.
    Frame frame(71, 37);
    FrameEvents watching;
    // The assertion runs inside the handler, so it checks that the screen holds the whole old
    // frame at the moment beforeNewFrame is called.
    watching.beforeNewFrame = [&](Bitmap&, Bitmap& screen) { ASSERT_EQ(screen, frame.old); };
    for (int style = 1; style <= kLastStyle; ++style)
        for (int progress = 1; progress < 100; progress += 3) {
            // Reseeding before each composition makes random-driven styles draw the same frame
            // with and without the handler.
            SetRandomSeed(std::uint64_t(progress));
            const Bitmap straight = frame.Compose(style, progress).screen.Clone();
            SetRandomSeed(std::uint64_t(progress));
            ASSERT_EQ(straight, frame.Compose(style, progress, &watching).screen)
                << style << " at " << progress;
        }
}

TEST(ComposeFrameTest, FramesInTurnOnOneScreenEqualFramesComposedAfresh)
{
    // A transition composes each frame over the one before and keeps what
    // that one left on the screen: the frames must be those composed on a
    // fresh screen, for every style, whichever way the progress goes. A
    // frame event in the middle composes a frame of its own on the screen
    // (which keeps the history too) and then draws: neither may mislead the
    // next frame.
    Frame frame(71, 37);
    int style = 0;
    ScreenHistory* nestedHistory = nullptr;
    FrameEvents nesting;
    // The nested composition runs at progress 50 on the same screen and, through nestedHistory,
    // the same history; the stray pixel then changes the screen behind the composition's back.
    nesting.afterNewFrame = [&](Bitmap&, Bitmap& screen) {
        RecordingOutput output;
        FrameState nested{.screen = screen,
                          .oldFrame = frame.old,
                          .picture = frame.picture,
                          .progress = 50,
                          .step = 4,
                          .style = style,
                          .pictureRect = frame.picture.Bounds(),
                          .history = nestedHistory};
        ComposeFrame(nested, output);
        screen.SetPixel(3, 30, 0x123456);
    };
    // These progressions repeat values, reverse, jump, and pass through 0 and 100, so a frame
    // cannot rely on the previous progress being smaller or close.
    const std::vector<int> progressions[] = {
        {1, 5, 9, 13, 40, 41, 99},   // on by steps and leaps
        {99, 70, 69, 40, 12, 11, 1}, // backwards
        {50, 10, 90, 30, 60, 2, 98}, // back and forth
        {0, 30, 100, 60, 0, 45, 46}, // through both ends
    };
    for (style = 1; style <= kLastStyle; ++style)
        for (const std::vector<int>& progression : progressions) {
            Bitmap screen(frame.old.Width(), frame.old.Height(), 0x5A5A5A);
            // The history starts from a region covering the whole screen.
            ScreenHistory history{Region(screen.Bounds()), false};
            for (std::size_t i = 0; i < progression.size(); ++i) {
                const int progress = progression[i];
                // The third frame has the handler.
                const FrameEvents* events = i == 2 ? &nesting : nullptr;
                // nestedHistory is set only around the in-turn composition, so the fresh
                // comparison below runs the same handler with no history.
                nestedHistory = &history;
                SetRandomSeed(std::uint64_t(progress));
                frame.ComposeOnto(screen, history, style, progress, events);
                nestedHistory = nullptr;
                SetRandomSeed(std::uint64_t(progress));
                // The reference is composed on a fresh screen with the same seed and events, so
                // any difference comes from what the screen kept.
                ASSERT_EQ(screen, frame.Compose(style, progress, events).screen)
                    << "style " << style << " at " << progress << ", frame " << i;
            }
        }
}

TEST(ComposeFrameTest, AFrameInvalidatesEveryPixelItChanges)
{
    // The owner repaints only what a frame invalidates: every pixel that a
    // frame changes on the screen must lie in it, for every style, frame by
    // frame through a transition that starts on the old frame shown. A
    // reveal invalidates what its frame changed, far less than the whole
    // picture; but a frame event may draw anywhere.
    Frame frame(71, 37);
    // This runs 0, 3, …, 99 and stops before 100, because 102 is past the end.
    std::vector<int> bySmallSteps;
    for (int progress = 0; progress <= 100; progress += 3)
        bySmallSteps.push_back(progress);
    const std::vector<int> progressions[] = {{0, 1, 5, 9, 13, 40, 41, 99, 100}, bySmallSteps};
    const Region whole(frame.old.Bounds());
    for (int style = 0; style <= kLastStyle; ++style) {
        long long midInvalidated = 0, midFrames = 0;
        for (const std::vector<int>& progression : progressions) {
            // The screen starts as the old frame already shown, which is what an owner displays
            // before the first frame.
            Bitmap screen = frame.old.Clone();
            ScreenHistory history{whole, false};
            for (const int progress : progression) {
                const Bitmap before = screen.Clone();
                const Region invalidated = frame.ComposeOnto(screen, history, style, progress).All();
                for (int y = 0; y < screen.Height(); ++y)
                    for (int x = 0; x < screen.Width(); ++x)
                        ASSERT_TRUE(screen.Pixel(x, y) == before.Pixel(x, y) || invalidated.Contains(x, y))
                            << "style " << style << " at " << progress << ": (" << x << ", " << y << ")";
                // Only frames strictly between 0 and 100 count toward the average area.
                if (progress > 0 && progress < 100) {
                    midInvalidated += test::RegionArea(invalidated);
                    ++midFrames;
                }
            }
        }
        if (!IsRegionStyle(style))
            continue;
        // For region styles the average invalidated area must be under a third of the picture,
        // i.e. midInvalidated / midFrames < area / 3.
        EXPECT_LT(midInvalidated * 3, midFrames * test::RegionArea(whole)) << "style " << style;

        FrameEvents drawing;
        drawing.afterNewFrame = [](Bitmap&, Bitmap& screen) { screen.SetPixel(3, 30, 0x123456); };
        Bitmap screen = frame.old.Clone();
        ScreenHistory history{whole, false};
        frame.ComposeOnto(screen, history, style, 40);
        // Because the handler may draw anywhere, a frame that has one must invalidate the whole
        // picture even when it follows a frame at 40.
        EXPECT_EQ(frame.ComposeOnto(screen, history, style, 43, &drawing).All(), whole) << "style " << style;
    }
}

TEST(ComposeFrameTest, ATurnInvalidatesWhatChangedSinceTheFrameShownBeforeTakenOrNot)
{
    // An owner that shows a turn straight from its two pictures keeps its
    // window, not the screen, up to date: every pixel of a frame that
    // differs from the frame shown before it must be invalidated, whether
    // either frame was taken or written into the screen. A turn leaves the
    // old frame where it does not show the picture, and invalidates less
    // than the whole picture.
    class SometimesTaking : public RecordingOutput
    {
    public:
        // take decides whether this output accepts the offered pixel frame; the frame is stored
        // only when accepted.
        bool take = false;
        std::optional<PixelFrame> taken;
        bool TakePixelFrame(const PixelFrame& frame) override
        {
            if (take)
                taken = frame;
            return take;
        }
    };
    Frame frame(71, 37);
    const Region whole(frame.old.Bounds());
    std::vector<int> bySmallSteps;
    for (int progress = 0; progress <= 100; progress += 3)
        bySmallSteps.push_back(progress);
    const std::vector<int> progressions[] = {bySmallSteps, {0, 40, 10, 70, 69, 100}};
    for (int style = kFirstPivotStyle; style <= kLastPivotStyle; ++style) {
        long long midInvalidated = 0, midFrames = 0;
        for (const std::vector<int>& progression : progressions)
            for (const int takeEvery : {1, 2, 3}) {
                Bitmap screen = frame.old.Clone();
                Bitmap shown = frame.old.Clone();
                ScreenHistory history{whole, false};
                for (std::size_t i = 0; i < progression.size(); ++i) {
                    const int progress = progression[i];
                    SometimesTaking output;
                    // takeEvery 1 accepts every frame, 2 accepts frames 0, 2, 4, and 3 accepts
                    // frames 0, 3, so taken and written frames alternate in every mix.
                    output.take = i % std::size_t(takeEvery) == 0;
                    FrameState state = frame.StateOn(screen, style, progress, nullptr);
                    state.history = &history;
                    ComposeFrame(state, output);
                    // When the frame is taken the screen is not written, so the frame the owner
                    // would show is rebuilt on a copy with ComposePixelFrame.
                    Bitmap now = screen.Clone();
                    if (output.taken)
                        ComposePixelFrame(now, *output.taken);
                    ASSERT_TRUE(now == frame.Compose(style, progress).screen);
                    const Region invalidated = output.All();
                    for (int y = 0; y < now.Height(); ++y)
                        for (int x = 0; x < now.Width(); ++x)
                            ASSERT_TRUE(now.Pixel(x, y) == shown.Pixel(x, y) || invalidated.Contains(x, y))
                                << "style " << style << " at " << progress << ", taking every " << takeEvery
                                << ": (" << x << ", " << y << ")";
                    if (progress > 0 && progress < 100) {
                        midInvalidated += test::RegionArea(invalidated);
                        ++midFrames;
                    }
                    // The rebuilt frame becomes the one shown before the next frame.
                    shown = std::move(now);
                }
            }
        // The average invalidated area of intermediate turn frames must be under three quarters of
        // the picture.
        EXPECT_LT(midInvalidated * 4, midFrames * test::RegionArea(whole) * 3) << "style " << style;
    }
}

TEST(ComposeFrameTest, APixelFrameTakenByTheOwnerLeavesTheScreenAsItWas)
{
    // An owner may take a cross-fade or turn frame to show it straight from
    // its two pictures: the screen is then not written at all, and the frame
    // it took writes the screen as the frame would have. No other frame is
    // offered, nor one that a handler is shown after it.
    class TakingOutput : public RecordingOutput
    {
    public:
        std::vector<PixelFrame> taken;
        // Always accepts, so every frame ComposeFrame offers shows up in taken.
        bool TakePixelFrame(const PixelFrame& frame) override
        {
            taken.push_back(frame);
            return true;
        }
    };
    Frame frame(23, 17);
    FrameEvents watching;
    watching.afterNewFrame = [](Bitmap&, Bitmap&) {};
    struct Case
    {
        int style, progress;
        const FrameEvents* events;
        bool taken;
    };
    // Fade and turns in mid-transition are offered, including 122 at 1; no frame is offered with a
    // handler, at 100, at 0, or for style 117.
    for (const Case& c :
         {Case{118, 40, nullptr, true}, Case{118, 40, &watching, false}, Case{118, 100, nullptr, false},
          Case{119, 40, nullptr, true}, Case{122, 1, nullptr, true}, Case{120, 40, &watching, false},
          Case{121, 0, nullptr, false}, Case{117, 40, nullptr, false}}) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " at " + std::to_string(c.progress));
        // A third noise bitmap fills the screen, so a screen the frame never wrote is detectable.
        const Bitmap before = test::NoiseBitmap(23, 17, 3);
        Bitmap screen = before.Clone();
        TakingOutput output;
        FrameState state{.screen = screen,
                         .oldFrame = frame.old,
                         .picture = frame.picture,
                         .progress = c.progress,
                         .style = c.style,
                         .pictureRect = frame.picture.Bounds(),
                         .events = c.events};
        ComposeFrame(state, output);
        const Bitmap expected = frame.Compose(c.style, c.progress, c.events).screen;
        ASSERT_EQ(output.taken.size(), c.taken ? 1u : 0u);
        if (c.taken) {
            // A taken frame leaves the screen untouched, and applying it must give the same screen
            // a written frame would.
            EXPECT_TRUE(screen == before);
            const PixelFrame& taken = output.taken.front();
            EXPECT_EQ(taken.style, c.style);
            EXPECT_EQ(taken.progress, c.progress);
            ComposePixelFrame(screen, taken);
        }
        EXPECT_TRUE(screen == expected);
        // Style 117 is left out of the single-rect invalidation check.
        if (c.style != 117) {
            EXPECT_EQ(output.invalidated, std::vector<Rect>{frame.picture.Bounds()});
        }
    }
}

TEST(ComposeFrameTest, QuarterTurnedStylesAreTransposedFrames)
{
    // A landscape size and a square size are tried, with every progress from 0 to 100.
    for (const auto& [w, h] : {std::pair{29, 17}, std::pair{19, 19}}) {
        Frame flat(w, h);
        Frame turned(Transposed(flat.old), Transposed(flat.picture));
        for (int style = 1; style <= 17; ++style)
            for (int progress = 0; progress <= 100; ++progress) {
                const Composed a = flat.Compose(style, progress);
                // Styles 18 to 34 must be styles 1 to 17 drawn on the transposed bitmaps.
                const Composed b = turned.Compose(style + 17, progress);
                ASSERT_EQ(b.screen, Transposed(a.screen)) << style + 17 << " at " << progress << " on " << w;
                // Invalidated rects must match one for one in the same order, each one transposed.
                ASSERT_EQ(b.output.invalidated.size(), a.output.invalidated.size());
                for (std::size_t i = 0; i < a.output.invalidated.size(); ++i)
                    EXPECT_EQ(b.output.invalidated[i], Transposed(a.output.invalidated[i]));
            }
    }
}

TEST(ComposeFrameTest, TableRoutinesDrawTheControlsOwnFrames)
{
    Frame frame(53, 41);
    // Region styles have their own frames test; table styles come out of the
    // composition's straight path here.
    for (int style = 1; style <= kLastStyle; ++style) {
        // This skips 58 to 117 and 123 up to the first table style, leaving the rectangle styles,
        // the fade and pivots 118 to 122, and the table styles.
        if ((style > 57 && style < 118) || (style > 122 && style < kFirstTableStyle))
            continue;
        for (const int progress : {1, 33, 50, 99}) {
            Bitmap screen = frame.old.Clone();
            // The reference calls the style's routine directly on a copy of the old frame, with
            // the whole picture rect and step 4.
            Effects[style].Routine(screen, frame.picture, frame.picture.Bounds(), 4, progress);
            EXPECT_EQ(screen, frame.Compose(style, progress).screen) << style << " at " << progress;
        }
    }
}

// The routine under watch: records how the table was called.
struct TableCall
{
    int progress, step;
    Rect rect;
    bool screenHeldOldFrame;
};
// A routine is a plain function pointer and cannot capture, so WatchRoutine records into and reads
// from these file-level variables.
std::vector<TableCall> tableCalls;
const Bitmap* watchedOldFrame = nullptr;

void WatchRoutine(Bitmap& screen, const Bitmap&, const Rect& rect, int step, int progress)
{
    // The routine notes whether the screen still held the old frame when it was called, then
    // paints a 2×2 white square so the test can see that its drawing reached the screen.
    tableCalls.push_back({progress, step, rect, screen == *watchedOldFrame});
    FillRect(screen, {0, 0, 2, 2}, kWhite);
}

TEST(ComposeFrameTest, TableStylesAreCalledOnlyInsideTheTransition)
{
    EffectTable watched = Effects;
    // Table entries are indexed by style − 1.
    for (int style = kFirstTableStyle; style <= kLastStyle; ++style)
        watched.entries[std::size_t(style - 1)].Routine = &WatchRoutine;
    Frame frame(30, 20);
    watchedOldFrame = &frame.old;
    for (const int style : {128, 139, 150})
        for (int progress = 0; progress <= 100; ++progress) {
            tableCalls.clear();
            const Composed composed = frame.Compose(style, progress, nullptr, false, watched);
            EXPECT_EQ(composed.output.invalidated, std::vector<Rect>{frame.picture.Bounds()});
            // The table path never calls UpdateNow, even without painting.
            EXPECT_EQ(composed.output.updates, 0) << "the table path leaves the repaint to the event loop";
            // At either end the routine is not called, and the screen is the old frame or the
            // picture.
            if (progress == 0 || progress == 100) {
                EXPECT_TRUE(tableCalls.empty()) << style << " at " << progress;
                EXPECT_EQ(composed.screen, progress == 0 ? frame.old : frame.picture);
                continue;
            }
            ASSERT_EQ(tableCalls.size(), 1u) << style << " at " << progress;
            EXPECT_EQ(tableCalls[0].progress, progress);
            EXPECT_EQ(tableCalls[0].step, 4);
            EXPECT_EQ(tableCalls[0].rect, frame.picture.Bounds());
            EXPECT_TRUE(tableCalls[0].screenHeldOldFrame);
            EXPECT_EQ(composed.screen.Pixel(1, 1), kWhite);
        }

    // A style without a routine leaves the old frame.
    EffectTable empty = Effects;
    // Index 143 is style 144.
    empty.entries[144 - 1].Routine = nullptr;
    EXPECT_EQ(frame.Compose(144, 50, nullptr, false, empty).screen, frame.old);
}

TEST(ComposeFrameTest, StyleZeroWithoutHandlerEndsInOneFrame)
{
    Frame frame(40, 30);
    // Progress 8 becomes 100, and the picture is drawn in this one frame.
    const Composed composed = frame.Compose(0, 8);
    EXPECT_EQ(composed.progress, 100);
    EXPECT_EQ(composed.screen, frame.picture);
    EXPECT_EQ(composed.output.invalidated, std::vector<Rect>{frame.picture.Bounds()});
    EXPECT_EQ(composed.output.updates, 1);
}

TEST(ComposeFrameTest, StyleZeroHandlerDrawsAndChoosesTheClip)
{
    Frame frame(40, 30);
    std::vector<std::string> order;
    // Toggles whether customDraw sets a clip, which decides whether the picture shows only inside
    // the clip or everywhere.
    bool setClip = true;
    const FrameEvents events{
        .beforeNewFrame =
            [&](Bitmap& picture, Bitmap& screen) {
                // The handler receives the frame's own picture object, not a copy.
                EXPECT_EQ(&picture, &frame.picture);
                EXPECT_EQ(screen, frame.old) << "the old frame is in place before the frame event";
                order.push_back("before");
            },
        .customDraw =
            [&](Bitmap&, Bitmap& screen, std::optional<Region>& clip) {
                order.push_back("custom");
                FillRect(screen, {0, 0, 5, 5}, kWhite);
                if (setClip)
                    clip = Region(Rect{10, 0, 20, 30});
            },
        .afterNewFrame = [&](Bitmap&, Bitmap&) { order.push_back("after"); },
    };
    // The handler's white 5×5 square is expected on top of whatever the frame drew.
    auto handlerDrawing = [&](Bitmap expected) {
        FillRect(expected, {0, 0, 5, 5}, kWhite);
        return expected;
    };

    const Composed clipped = frame.Compose(0, 50, &events);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "custom", "after"}));
    EXPECT_EQ(clipped.progress, 50) << "a handler's transition runs all its frames";
    EXPECT_EQ(clipped.screen,
              handlerDrawing(frame.Expected([](int x, int, int&, int&) { return x >= 10 && x < 20; })));
    EXPECT_EQ(clipped.output.invalidated, std::vector<Rect>{frame.picture.Bounds()});

    // At 0 only the handler's drawing covers the old frame; at 100 the whole picture covers the
    // handler's square.
    EXPECT_EQ(frame.Compose(0, 0, &events).screen, handlerDrawing(frame.old.Clone()));
    EXPECT_EQ(frame.Compose(0, 100, &events).screen, frame.picture);
    setClip = false;
    EXPECT_EQ(frame.Compose(0, 50, &events).screen, frame.picture) << "no clip: the whole picture";
}

TEST(ComposeFrameTest, RepaintsAtOnceUnlessPainting)
{
    Frame frame(20, 10);
    // The chosen styles cover style 0, a rectangle style, a region style, the fade and a turn.
    for (const int style : {0, 5, 60, 118, 120})
        EXPECT_EQ(frame.Compose(style, 50, nullptr, true).output.updates, 0) << style;
}

TEST(ComposeFrameTest, StylesBeyondTheTableEndAfterTheFirstEvent)
{
    Frame frame(20, 10);
    int before = 0, after = 0;
    FrameEvents events;
    events.beforeNewFrame = [&](Bitmap&, Bitmap&) { ++before; };
    events.afterNewFrame = [&](Bitmap&, Bitmap&) { ++after; };
    // Style 151 calls beforeNewFrame once, skips afterNewFrame, leaves the old frame and reports
    // no invalidation or repaint.
    const Composed composed = frame.Compose(151, 50, &events);
    EXPECT_EQ(composed.screen, frame.old);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(composed.output.invalidated.empty());
    EXPECT_EQ(composed.output.updates, 0);
}

} // namespace
} // namespace vantro
