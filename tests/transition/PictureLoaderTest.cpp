/*
 * Tests for PictureLoader::LoadPicture, which decodes a file and then fits it to the size the
 * LoadTarget reports. Fitting frames or pads the picture and remembers a size for the next load.
 * The fixture's target reads the control field on every call, so a test can change the control
 * between loads. OnChange counts how often the holder is handed a new bitmap. ImageRect gives the
 * fitted picture's area, and PreviousPicture gives the size the next load is framed to.
 */
#include "transition/loading/PictureLoader.h"
#include "ControlTestSupport.h"
#include "PictureTestFiles.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/PictureHolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vantro {
namespace {

using test::PatternBitmap;

// Smooth colours: a reduced decode and a full one differ only a little.
Bitmap Gradient(int width, int height)
{
    // Channels rise linearly: at width 4000, x = 2000 gives red 2000 * 255 / 4000 = 127.
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, MakeColor(std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height), 120));
    return b;
}

class PictureLoaderTest : public testing::Test
{
protected:
    PictureLoaderTest()
    {
        // Captures this rather than a copy of control, so later changes to control apply to the
        // next load.
        target.size = [this] { return control; };
        target.color = fill;
        picture.OnChange = [this] { ++changes; };
    }

    QString Png(const QString& name, const Bitmap& content)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(WrapBitmap(content).save(path, "PNG"));
        return path;
    }
    QString Jpeg(const QString& name, const Bitmap& content)
    {
        const QString path = folder.filePath(name);
        test::WriteBytes(path, test::JpegBytes(content));
        return path;
    }
    void Load(const QString& path) { loader.LoadPicture(picture, path, target, options); }
    PictureSize Size() const { return {picture.Width(), picture.Height()}; }

    QTemporaryDir folder;
    PictureLoader loader;
    PictureHolder picture;
    LoadTarget target;
    LoadOptions options;
    PictureSize control{1024, 768};
    const Color fill = MakeColor(0, 0, 60);
    int changes = 0;
};

TEST_F(PictureLoaderTest, ASmallerPictureAfterALargerOneIsFramedToItsSize)
{
    const Bitmap small = PatternBitmap(400, 300, 1);
    Load(Png("large.png", PatternBitmap(800, 600)));
    // The first picture of a show is compared with itself: no frame.
    EXPECT_EQ(Size(), (PictureSize{800, 600}));
    EXPECT_EQ(loader.ImageRect(), Rect::FromSize(800, 600));

    Load(Png("small.png", small));
    // The previous 800 by 600 plus a frame of 3 gives 803 by 603. The 400 by 300 picture starts at
    // (803 - 400) / 2 + 1 = 202 across and 152 down, and column 201 is fill.
    EXPECT_EQ(Size(), (PictureSize{803, 603}));
    EXPECT_EQ(picture.AsBitmap().Pixel(202, 152), small.Pixel(0, 0));
    EXPECT_EQ(picture.AsBitmap().Pixel(201, 152), fill);
    EXPECT_EQ(loader.ImageRect(), Rect::FromSize(400, 300));
    // What is remembered is the fitted picture, not its frame.
    EXPECT_EQ(loader.PreviousPicture(), (PictureSize{400, 300}));
}

TEST_F(PictureLoaderTest, PreviewModePadsEveryPictureToTheControl)
{
    options.previewMode = true;
    const Bitmap small = PatternBitmap(400, 300, 2);
    Load(Png("small.png", small));
    // The 1024 by 768 control plus 3 each way.
    EXPECT_EQ(Size(), (PictureSize{1027, 771}));
    EXPECT_EQ(picture.AsBitmap().Pixel((1027 - 400) / 2 + 1, (771 - 300) / 2 + 1), small.Pixel(0, 0));
    // Even a picture as large as the control gets its frame of 3.
    Load(Png("whole.png", PatternBitmap(1024, 768)));
    EXPECT_EQ(Size(), (PictureSize{1027, 771}));
}

TEST_F(PictureLoaderTest, WithABackdropNothingIsPadded)
{
    const Bitmap backdrop = PatternBitmap(16, 16, 4);
    options.backgroundKind = 1;
    options.backgroundPicture = backdrop.Clone();
    Load(Png("large.png", PatternBitmap(800, 600)));
    // The backdrop fills the whole control, so the size is the control's whatever the picture's.
    EXPECT_EQ(Size(), (PictureSize{1024, 768}));
    EXPECT_EQ(picture.AsBitmap().Pixel(0, 0), backdrop.Pixel(0, 0));
    Load(Png("small.png", PatternBitmap(400, 300)));
    EXPECT_EQ(Size(), (PictureSize{1024, 768}));
    // The steps after placing keep the first picture's size only.
    EXPECT_EQ(loader.PreviousPicture(), (PictureSize{1024, 768}));
}

TEST_F(PictureLoaderTest, AMissingJpegFitsThePictureHeldAgain)
{
    // 1600 by 1200 has the control's 4:3 shape, so fitting gives exactly 1024 by 768 with one
    // notification.
    picture.Assign(PatternBitmap(1600, 1200));
    changes = 0;
    Load(folder.filePath("absent.jpg"));
    EXPECT_EQ(Size(), (PictureSize{1024, 768}));
    EXPECT_EQ(changes, 1);
}

TEST_F(PictureLoaderTest, WithoutFitOnLoadThePictureIsOnlyDecoded)
{
    options.fitOnLoad = false;
    // This previous size must survive the load untouched.
    loader.SetPreviousPicture(PictureSize{2000, 2000});
    Load(Png("large.png", PatternBitmap(1600, 1200)));
    EXPECT_EQ(Size(), (PictureSize{1600, 1200}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loader.PreviousPicture(), (PictureSize{2000, 2000}));
}

TEST_F(PictureLoaderTest, AFailingStepKeepsWhatTheStepsBeforeMade)
{
    // Fitting to a control without area fails after the decode was assigned.
    control = {0, 0};
    // The decode is handed over once. Fitting to 0 by 0 then fails, leaving the decoded 300 by 200
    // and no previous size.
    Load(Png("large.png", PatternBitmap(300, 200)));
    EXPECT_EQ(Size(), (PictureSize{300, 200}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loader.PreviousPicture(), std::nullopt);
}

TEST_F(PictureLoaderTest, CaptionedPicturesFillTheControl)
{
    options.caption.text = QStringLiteral("Evening");
    options.caption.font.setPixelSize(20);
    options.caption.color = kWhite;
    options.caption.position = 1;
    control = {1024, 900};
    Load(Png("photo.png", PatternBitmap(1600, 1200)));
    // 1600 by 1200 scaled by 1024 / 1600 gives 1024 by 768 inside the 1024 by 900 control.
    EXPECT_EQ(Size(), (PictureSize{1024, 900}));
    EXPECT_EQ(loader.ImageRect(), Rect::FromSize(1024, 768));
    control = {1024, 768};
    Load(Png("wide.png", PatternBitmap(2048, 768)));
    // 2048 by 768 is limited by its width: scale 1024 / 2048 halves the height to 384.
    EXPECT_EQ(loader.ImageRect(), Rect::FromSize(1024, 384));
    // Captioned to the control's size, then framed to the previous picture.
    EXPECT_EQ(Size(), (PictureSize{1027, 903}));
}

TEST_F(PictureLoaderTest, ALargeJpegIsDecodedReducedButFittedByItsFullSize)
{
    const Bitmap source = Gradient(4000, 3000);
    const QString path = Jpeg("large.jpg", source);
    control = {1000, 700}; // 4000/1000 < 3000/700: (trunc(4000 / (3000/700)), 700) = (933, 700)
    Load(path);
    ASSERT_EQ(Size(), (PictureSize{933, 700}));
    EXPECT_EQ(changes, 1); // the reduced decode itself is never handed over
    EXPECT_EQ(loader.ImageRect(), Rect::FromSize(933, 700));

    // Close to the full decode stretched the same way.
    PictureHolder full;
    loader.LoadPictureFile(full, path, fill);
    ASSERT_EQ(full.Width(), 4000);
    // The reference is the full 4000 by 3000 decode, fitted the same way.
    const std::optional<Bitmap> expected =
        FitPicture({full.AsBitmap(), full.AsBitmap().Bounds(), {4000, 3000}}, control, 0, fill);
    ASSERT_TRUE(expected);
    long difference = 0;
    for (int y = 0; y < 700; y += 7)
        for (int x = 0; x < 933; x += 7) {
            const Color a = picture.AsBitmap().Pixel(x, y), b = expected->Pixel(x, y);
            difference =
                std::max<long>(difference, std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
                                               std::abs(BlueOf(a) - BlueOf(b)));
        }
    // Every 7th pixel is sampled, and the largest difference summed over the three channels may be
    // 12.
    EXPECT_LE(difference, 12);

    // A second, smaller picture reuses the decoder's buffer.
    Load(Jpeg("smaller.jpg", Gradient(3000, 2000)));
    // 3000 / 1000 = 3 exceeds 2000 / 700, so the width limits: 1000 by trunc(2000 / 3) = 666.
    EXPECT_EQ(loader.ImageRect(), Rect::FromSize(1000, 666));
}

TEST_F(PictureLoaderTest, AControlThatTakesThePicturesSizeGetsTheFullDecode)
{
    target.sizeFollowsPicture = true;
    // The target's size is the holder's own, so there is nothing smaller to decode to and the 2400
    // by 1800 picture arrives whole.
    target.size = [this] { return Size(); };
    Load(Jpeg("large.jpg", Gradient(2400, 1800)));
    EXPECT_EQ(Size(), (PictureSize{2400, 1800}));
}

} // namespace
} // namespace vantro
