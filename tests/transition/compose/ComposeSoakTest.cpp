// Whole transitions composed frame by frame, as the control steps them, with
// random styles, steps, directions and picture sizes: every style must come
// through any picture without a crash, a hang or a stray write (the
// sanitizer build runs this too), and end on the right picture.
//
// VANTRO_SOAK_TRANSITIONS and VANTRO_SOAK_SEED change the size of the run and
// its seed, for a long soak by hand; the suite runs a short one with a fixed
// seed.

#include "transition/compose/ComposeFrame.h"

#include "effects/Effects.h"
#include "raster/Random.h"
#include "raster/RasterCheck.h"

#include "support/SoakInputs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace vantro {
namespace {

using test::Uniform;

// The progress values the control gives its frames: from one end by Step to
// the other, the last one clamped onto the end.
std::vector<int> ProgressSteps(int step, bool reverse)
{
    std::vector<int> steps;
    for (int p = step; p < 100; p += step)
        steps.push_back(reverse ? 100 - p : p);
    steps.push_back(reverse ? 0 : 100);
    return steps;
}

TEST(ComposeSoakTest, RandomTransitionsComeThroughEveryPicture)
{
    const unsigned long transitions = test::EnvNumber("VANTRO_SOAK_TRANSITIONS", 300);
    const unsigned long seed = test::EnvNumber("VANTRO_SOAK_SEED", 20240607);
    std::mt19937 rng{unsigned(seed)};
    SetRandomSeed(seed);
    DiscardFrameOutput output;
    for (unsigned long t = 0; t < transitions; ++t) {
        const int style = Uniform(rng, 0, kLastStyle);
        const int step = Uniform(rng, 1, 100);
        const bool reverse = Uniform(rng, 0, 1) == 1;
        const test::PictureSize size = test::RandomPictureSize(rng);
        SCOPED_TRACE(testing::Message() << "transition " << t << ": style " << style << " step " << step
                                        << (reverse ? " reverse " : " ") << size.w << "x" << size.h);
        const Bitmap old = test::RandomBitmap(rng, size.w, size.h);
        Bitmap picture = test::RandomBitmap(rng, size.w, size.h);
        const Bitmap pictureBefore = picture.Clone();
        Bitmap screen(size.w, size.h, 0x5A5A5A);
        int progress = reverse ? 100 : 0;
        for (const int next : ProgressSteps(step, reverse)) {
            FrameState state{.screen = screen,
                             .oldFrame = old,
                             .picture = picture,
                             .progress = next,
                             .step = step,
                             .style = style,
                             .pictureRect = picture.Bounds()};
            ComposeFrame(state, output);
            ASSERT_EQ(screen.Width(), size.w);
            ASSERT_EQ(screen.Height(), size.h);
            progress = state.progress;
            if (progress == 100 && next != 100)
                break; // style 0 without a handler replaced the picture in one frame
        }
        ASSERT_TRUE(picture == pictureBefore) << "the new picture was written to";
        if (progress == 100) {
            ASSERT_TRUE(screen == picture) << "the transition did not end on the new picture";
        } else if (style > 57) {
            // Going back ends on the old frame; only the rectangle styles
            // still make their intermediate copies at 0.
            ASSERT_TRUE(screen == old) << "the reverse transition did not end on the old frame";
        }
    }
}

} // namespace
} // namespace vantro
