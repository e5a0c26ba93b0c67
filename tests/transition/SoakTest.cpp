// Transitions through the real control, one after another, with random
// styles (0..150), steps, directions and picture sizes, each Execute waiting
// for its end: each must end (no hang), complete exactly once, and show its end picture.
// Leaks and memory faults show in the sanitizer build, which runs it too.
//
// VANTRO_SOAK_TRANSITIONS and VANTRO_SOAK_SEED change the size of the run and
// its seed, for a long soak by hand; the suite runs a short one with a fixed
// seed.

#include "transition/ControlTestSupport.h"
#include "transition/TransitionControl.h"

#include "effects/Effects.h"
#include "raster/Random.h"

#include "support/SoakInputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace vantro {
namespace {

int Uniform(std::mt19937& rng, int lo, int hi) // [lo, hi]
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

TEST(SoakTest, RandomTransitionsThroughTheControlAllEnd)
{
    const unsigned long transitions = test::EnvNumber("VANTRO_SOAK_TRANSITIONS", 120);
    const unsigned long seed = test::EnvNumber("VANTRO_SOAK_SEED", 20240607);
    std::mt19937 rng{unsigned(seed)};
    SetRandomSeed(seed);

    TransitionControl control;
    control.SetThreaded(false);
    control.show();
    int completes = 0;
    Bitmap oldFrame, lastFrame;
    control.OnComplete = [&](TransitionControl*) { ++completes; };
    // Before the style draws, the screen holds the old frame.
    control.OnBeforeNewFrame = [&](TransitionControl*, Bitmap&, Bitmap& screen) {
        oldFrame = screen.Clone();
    };
    control.OnAfterNewFrame = [&](TransitionControl*, Bitmap&, Bitmap& screen) {
        lastFrame = screen.Clone();
    };

    for (unsigned long t = 0; t < transitions; ++t) {
        const int style = Uniform(rng, 0, kLastStyle);
        const int step = Uniform(rng, 1, 100);
        const bool reverse = Uniform(rng, 0, 1) == 1;
        const test::PictureSize size = test::RandomPictureSize(rng);
        SCOPED_TRACE(testing::Message() << "transition " << t << ": style " << style << " step " << step
                                        << (reverse ? " reverse " : " ") << size.w << "x" << size.h);
        control.SetStyle(TransitionStyle(style));
        control.SetStep(std::uint16_t(step));
        control.SetReverse(reverse);
        control.SetDelay(std::uint16_t(Uniform(rng, 0, 1)));
        // Sized to the picture, or a control of its own size showing it
        // placed, centred or stretched.
        control.SetAutoSize(Uniform(rng, 0, 1) == 1);
        if (!control.AutoSize())
            control.resize(Uniform(rng, 1, 200), Uniform(rng, 1, 200));
        control.SetCenter(Uniform(rng, 0, 1) == 1);
        control.SetStretch(Uniform(rng, 0, 1) == 1);
        const Bitmap picture = test::PatternBitmap(size.w, size.h, int(t));
        control.Picture().Assign(picture.Clone());

        completes = 0;
        control.Execute(); // returns at the end of the transition
        ASSERT_FALSE(control.Animating());
        ASSERT_EQ(completes, 1);
        // Style 0 without a handler ends on the new picture either way; the
        // rectangle styles still copy at 0, so a reverse run of theirs ends
        // on no fixed frame.
        if (!reverse || style == 0) {
            ASSERT_TRUE(lastFrame == picture) << "the transition did not end on the new picture";
        } else if (style > 57) {
            ASSERT_TRUE(lastFrame == oldFrame) << "the reverse transition did not end on the old frame";
        }
    }
}

} // namespace
} // namespace vantro
