#include "transition/compose/ComposeFrame.h"

#include "effects/Effects.h"
#include "effects/RegionStyles.h"
#include "raster/Random.h"
#include "raster/RasterOps.h"

#include <gtest/gtest.h>

#include <random>

namespace vantro {
namespace {

class NoOutput : public FrameOutput
{
public:
    std::vector<Rect> invalidated;
    void InvalidatePictureRect(const Rect& r) override { invalidated.push_back(r); }
    void UpdateNow() override {}
};

Bitmap Noise(int width, int height, unsigned seed)
{
    std::mt19937 generator(seed);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            bitmap.Row(y)[x] = std::uint8_t(generator());
    return bitmap;
}

struct Pictures
{
    int w, h;
    Bitmap oldFrame = Noise(w, h, 1);
    Bitmap picture = Noise(w, h, 2);

    // The control's frame.
    Bitmap Compose(int style, int progress, int step, std::vector<Rect>* invalidated = nullptr)
    {
        Bitmap screen(w, h);
        FrameState state{.screen = screen,
                         .oldFrame = oldFrame,
                         .picture = picture,
                         .progress = progress,
                         .step = step,
                         .style = style,
                         .pictureRect = Rect::FromSize(w, h)};
        NoOutput output;
        ComposeFrame(state, output);
        if (invalidated)
            *invalidated = output.invalidated;
        return screen;
    }

    // The effect table's frame: the routine draws on the old frame.
    Bitmap FromTable(int style, int progress, int step)
    {
        Bitmap screen(w, h);
        Draw(screen, 0, 0, oldFrame);
        Effects[style].Routine(screen, picture, Rect::FromSize(w, h), step, progress);
        return screen;
    }
};

TEST(RegionStyleFramesTest, TableRoutinesDrawTheControlsFrames)
{
    Pictures pictures{203, 157};
    for (int style = 58; style <= 127; ++style) {
        if (!IsRegionStyle(style))
            continue;
        for (const int progress : {1, 30, 50, 77, 99}) {
            SetRandomSeed(std::uint64_t(style * 100 + progress));
            const Bitmap control = pictures.Compose(style, progress, 4);
            SetRandomSeed(std::uint64_t(style * 100 + progress));
            const Bitmap table = pictures.FromTable(style, progress, 4);
            ASSERT_TRUE(control == table) << "style " << style << " at " << progress;
        }
    }
}

// In between, the frame is the new picture on the region and the old frame
// elsewhere; the ends are the old frame and the new picture; the whole
// picture is invalidated.
TEST(RegionStyleFramesTest, TheNewPictureShowsExactlyThroughTheRegion)
{
    Pictures pictures{120, 90};
    for (const int style : {58, 64, 76, 85, 99, 108, 116, 117, 124, 127}) {
        SetRandomSeed(31);
        std::vector<Rect> invalidated;
        const Bitmap frame = pictures.Compose(style, 40, 4, &invalidated);
        SetRandomSeed(31);
        const Region clip = *RegionStyleClip(style, EffectGeometry(Rect::FromSize(120, 90), 4, 40), 40);
        ASSERT_FALSE(clip.IsEmpty()) << style;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                ASSERT_EQ(frame.Pixel(x, y),
                          (clip.Contains(x, y) ? pictures.picture : pictures.oldFrame).Pixel(x, y))
                    << "style " << style << " at (" << x << ", " << y << ")";
        EXPECT_EQ(invalidated, std::vector<Rect>{Rect::FromSize(120, 90)}) << style;

        EXPECT_TRUE(pictures.Compose(style, 0, 4) == pictures.oldFrame) << style;
        EXPECT_TRUE(pictures.Compose(style, 100, 4) == pictures.picture) << style;
    }
}

// The control builds the region at every frame, the first one included,
// so the random numbers a transition draws do not depend on where it starts.
TEST(RegionStyleFramesTest, TheFirstFrameDrawsItsRandomNumbers)
{
    Pictures pictures{64, 48};
    SetRandomSeed(5);
    pictures.Compose(65, 0, 4);
    const int next = Random(1 << 30);
    SetRandomSeed(5);
    EXPECT_NE(Random(1 << 30), next);
}

} // namespace
} // namespace vantro
