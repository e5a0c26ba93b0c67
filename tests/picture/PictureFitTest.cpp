#include "picture/PictureFit.h"
#include "raster/Random.h"
#include "support/PatternBitmap.h"

#include <gtest/gtest.h>

#include <set>

namespace vantro {
namespace {

using test::PatternBitmap;

struct FitCase
{
    PictureSize picture;
    int mode;
    std::optional<PictureSize> scaled;
};

TEST(PictureFitTest, ScaledSizeFollowsTheFloatingPointRatioAndTruncates)
{
    const PictureSize control{1024, 768};
    const FitCase cases[] = {
        {{1600, 1200}, 0, PictureSize{1024, 768}},
        {{1200, 1000}, 0, PictureSize{921, 768}}, // the height limits: 1200/1024 < 1000/768
        {{640, 480}, 0, std::nullopt},
        {{640, 480}, 2, PictureSize{1024, 768}},
        {{640, 480}, 1, std::nullopt},
        {{2000, 500}, 0, PictureSize{1024, 256}},
        {{1000, 1000}, 0, PictureSize{768, 768}},
        {{1025, 100}, 0, PictureSize{1024, 99}}, // 100 / (1025/1024) = 99.90...
        {{100, 50}, 2, PictureSize{1024, 512}},
        {{5000, 768}, 3, std::nullopt},         // unknown modes leave every picture alone
        {{100000, 1}, 0, PictureSize{1024, 1}}, // a side never truncates to nothing
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.width << "x" << c.picture.height << " mode " << c.mode);
        EXPECT_EQ(ScaledFitSize(c.picture, control, c.mode), c.scaled);
    }
}

TEST(PictureFitTest, ScalingOntoAControlWithoutAreaFails)
{
    EXPECT_THROW(ScaledFitSize({640, 480}, {0, 768}, 0), std::domain_error);
    EXPECT_EQ(ScaledFitSize({640, 480}, {0, 768}, 1), std::nullopt);
}

TEST(PictureFitTest, ScalingStretchesTheWholePictureOverTheNewSize)
{
    const Bitmap picture = PatternBitmap(1600, 1200);
    const std::optional<Bitmap> fitted =
        FitPicture({picture, picture.Bounds(), {1600, 1200}}, {1024, 768}, 0, kBlack);
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->Width(), 1024);
    ASSERT_EQ(fitted->Height(), 768);
    // Destination x reads source (2x + 1) * 1600 / 2048.
    for (int x : {0, 1, 500, 1023})
        for (int y : {0, 383, 767})
            EXPECT_EQ(fitted->Pixel(x, y),
                      picture.Pixel((2 * x + 1) * 1600 / 2048, (2 * y + 1) * 1200 / 1536));
}

TEST(PictureFitTest, AReducedDecodeIsFittedByTheFullSize)
{
    // A 1600x1200 picture delivered at 3/8 (600x450) inside a larger buffer:
    // the fit is the one of the full size, drawn from the reduced pixels.
    const Bitmap buffer = PatternBitmap(700, 500);
    const Rect area{0, 0, 600, 450};
    const std::optional<Bitmap> fitted = FitPicture({buffer, area, {1600, 1200}}, {1024, 768}, 0, kBlack);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->Width(), 1024);
    EXPECT_EQ(fitted->Height(), 768);
    EXPECT_EQ(fitted->Pixel(1023, 767), buffer.Pixel(599, 449));
}

TEST(PictureFitTest, ModeOneCropsTheMiddleOfALargerPicture)
{
    const Color fill = MakeColor(1, 2, 3);
    const Bitmap picture = PatternBitmap(2000, 500);
    const std::optional<Bitmap> fitted =
        FitPicture({picture, picture.Bounds(), {2000, 500}}, {1024, 768}, 1, fill);
    ASSERT_TRUE(fitted);
    ASSERT_EQ(fitted->Width(), 1024);
    ASSERT_EQ(fitted->Height(), 768);
    // The middle 1024 columns, from column 488, at y = 134.
    EXPECT_EQ(fitted->Pixel(0, 134), picture.Pixel(488, 0));
    EXPECT_EQ(fitted->Pixel(1023, 633), picture.Pixel(1511, 499));
    EXPECT_EQ(fitted->Pixel(0, 133), fill);
    EXPECT_EQ(fitted->Pixel(1023, 634), fill);
    // A picture that fits stays as it is.
    const Bitmap small = PatternBitmap(640, 480);
    EXPECT_FALSE(FitPicture({small, small.Bounds(), {640, 480}}, {1024, 768}, 1, fill));
}

TEST(PictureFitTest, RandomPlacementOnlyForSmallerPictures)
{
    const Color fill = MakeColor(9, 9, 9);
    // As large as the control: centred, and with no backdrop nothing to do.
    const Bitmap whole = PatternBitmap(320, 240);
    EXPECT_FALSE(PlaceOnBackground(whole, {320, 240}, fill, {true, 0, nullptr}));

    const Bitmap small = PatternBitmap(100, 50);
    std::set<std::pair<int, int>> spots;
    SetRandomSeed(7);
    for (int i = 0; i < 40; ++i) {
        const std::optional<Bitmap> placed = PlaceOnBackground(small, {320, 240}, fill, {true, 0, nullptr});
        ASSERT_TRUE(placed);
        ASSERT_EQ(placed->Width(), 320);
        // Find the picture's corner: the only pixel equal to its (0, 0) with
        // its (1, 1) diagonally below.
        int found = 0;
        for (int y = 0; y + 1 < 240; ++y)
            for (int x = 0; x + 1 < 320; ++x)
                if (placed->Pixel(x, y) == small.Pixel(0, 0) &&
                    placed->Pixel(x + 1, y + 1) == small.Pixel(1, 1)) {
                    EXPECT_LT(x, 320 - 100);
                    EXPECT_LT(y, 240 - 50);
                    EXPECT_EQ(placed->Pixel(x + 99, y + 49), small.Pixel(99, 49));
                    spots.insert({x, y});
                    ++found;
                }
        EXPECT_EQ(found, 1);
    }
    EXPECT_GT(spots.size(), 30u);

    // The same seed gives the same spot: x is drawn first, then y.
    SetRandomSeed(3);
    const int x = Random(220), y = Random(190);
    SetRandomSeed(3);
    const std::optional<Bitmap> placed = PlaceOnBackground(small, {320, 240}, fill, {true, 0, nullptr});
    EXPECT_EQ(placed->Pixel(x, y), small.Pixel(0, 0));
}

TEST(PictureFitTest, ARandomSpotOnOneAxisKeepsTheOtherAtZero)
{
    // Wider than the control: the x range is empty, so x is 0 (not centred).
    const Bitmap wide = PatternBitmap(400, 50);
    SetRandomSeed(11);
    const std::optional<Bitmap> placed = PlaceOnBackground(wide, {320, 240}, kBlack, {true, 0, nullptr});
    ASSERT_TRUE(placed);
    int row = -1;
    for (int y = 0; y < 240 && row < 0; ++y)
        if (placed->Pixel(0, y) == wide.Pixel(0, 0) && placed->Pixel(1, y + 1) == wide.Pixel(1, 1))
            row = y;
    ASSERT_GE(row, 0);
    EXPECT_LT(row, 190);
}

TEST(PictureFitTest, BackdropsAreTiledFromTheCornerOrStretched)
{
    const Bitmap backdrop = PatternBitmap(30, 20, 5);
    const Bitmap picture(10, 10, MakeColor(200, 0, 0));

    const std::optional<Bitmap> tiled = PlaceOnBackground(picture, {100, 60}, kBlack, {false, 1, &backdrop});
    ASSERT_TRUE(tiled);
    EXPECT_EQ(tiled->Pixel(0, 0), backdrop.Pixel(0, 0));
    EXPECT_EQ(tiled->Pixel(95, 59), backdrop.Pixel(95 % 30, 59 % 20));
    EXPECT_EQ(tiled->Pixel(45, 25), picture.Pixel(0, 0)); // centred at (45, 25)
    EXPECT_EQ(tiled->Pixel(44, 25), backdrop.Pixel(44 % 30, 25 % 20));

    const std::optional<Bitmap> stretched =
        PlaceOnBackground(picture, {60, 40}, kBlack, {false, 2, &backdrop});
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->Pixel(59, 39), backdrop.Pixel(29, 19));
    EXPECT_EQ(stretched->Pixel(2, 3), backdrop.Pixel(1, 1));

    // Without a backdrop picture the colour shows.
    const std::optional<Bitmap> bare =
        PlaceOnBackground(picture, {60, 40}, MakeColor(0, 0, 7), {false, 1, nullptr});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Pixel(0, 0), MakeColor(0, 0, 7));
}

TEST(PictureFitTest, PaddingFramesASmallerPictureInTheColour)
{
    const Color fill = MakeColor(0, 90, 0);
    const Bitmap picture = PatternBitmap(400, 300);
    const std::optional<Bitmap> padded = PadPicture(picture, {800, 600}, false, fill);
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->Width(), 803);
    EXPECT_EQ(padded->Height(), 603);
    EXPECT_EQ(padded->Pixel(202, 152), picture.Pixel(0, 0));
    EXPECT_EQ(padded->Pixel(601, 451), picture.Pixel(399, 299));
    EXPECT_EQ(padded->Pixel(201, 152), fill);
    EXPECT_EQ(padded->Pixel(602, 452), fill);

    // Not smaller on either axis: no frame, unless always wanted.
    EXPECT_FALSE(PadPicture(picture, {400, 300}, false, fill));
    EXPECT_FALSE(PadPicture(picture, {200, 100}, false, fill));
    const std::optional<Bitmap> always = PadPicture(picture, {200, 100}, true, fill);
    ASSERT_TRUE(always);
    EXPECT_EQ(always->Width(), 403);
    EXPECT_EQ(always->Height(), 303);
    EXPECT_EQ(always->Pixel(2, 2), picture.Pixel(0, 0));
    // Smaller on one axis only: framed on both, by the larger of each.
    const std::optional<Bitmap> tall = PadPicture(picture, {300, 500}, false, fill);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->Width(), 403);
    EXPECT_EQ(tall->Height(), 503);
    EXPECT_EQ(tall->Pixel(2, 102), picture.Pixel(0, 0));
}

} // namespace
} // namespace vantro
