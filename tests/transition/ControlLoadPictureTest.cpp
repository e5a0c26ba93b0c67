/*
 * Checks how TransitionControl::LoadPicture uses LoadOptions. One test lays the control out at
 * 1024 x 768 and loads a 1600 x 1200 file into it: the picture is fitted and captioned, and
 * OnChange fires once per new picture. An unreadable file leaves the picture and the change count
 * as they were. An auto-sized control takes the picture's own size, LoadOptions' defaults are
 * listed, and LoadPictureFile decodes into a separate holder and throws PictureError on failure.
 */
#include "ControlTestSupport.h"
#include "picture/PictureError.h"
#include "transition/TransitionControl.h"
#include "transition/loading/BitmapImage.h"

#include <QHBoxLayout>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vantro {
namespace {

using test::PatternBitmap;

class ControlLoadPictureTest : public testing::Test
{
protected:
    // Saves `content` as a PNG file in the test's folder and returns its path. A failed save is
    // reported with EXPECT, so the path is still returned and the load under test then fails.
    QString Png(const QString& name, const Bitmap& content)
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(WrapBitmap(content).save(path, "PNG"));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ControlLoadPictureTest, TheOptionsSteerTheLoadOntoTheControlsSize)
{
    QWidget window;
    window.resize(1024, 768);
    // Zero margins let the layout give the control the full 1024 x 768 window, which the assert
    // checks before loading.
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* control = new TransitionControl;
    layout->addWidget(control);
    window.layout()->activate();
    ASSERT_EQ(control->size(), QSize(1024, 768));

    control->SetColor(MakeColor(0, 0, 40));
    LoadOptions options;
    options.caption.text = QStringLiteral("Quay");
    options.caption.font.setPixelSize(18);
    options.caption.color = MakeColor(255, 255, 0);
    options.caption.position = 4;
    int changes = 0;
    control->OnChange = [&](TransitionControl*) { ++changes; };

    // The 1600 x 1200 source has the same 4:3 shape as the control, so fitting gives exactly 1024
    // x 768. Decoding, fitting and captioning each replace the picture, and each replacement
    // counts as one change.
    control->LoadPicture(Png("photo.png", PatternBitmap(1600, 1200)), options);
    // Decoded, fitted (1024 x 768), captioned: three new pictures.
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(control->Picture().Width(), 1024);
    ASSERT_EQ(control->Picture().Height(), 768);
    bool yellow = false;
    // Caption position 4 draws near the top, so rows 10 to 39 must contain the caption's yellow.
    for (int y = 10; y < 40; ++y)
        for (int x = 0; x < 1024; ++x)
            yellow = yellow || control->Picture().AsBitmap().Pixel(x, y) == MakeColor(255, 255, 0);
    EXPECT_TRUE(yellow);

    // A file that cannot be read changes nothing.
    changes = 0;
    // The failed load must not let an exception escape LoadPicture, must not call OnChange, and
    // must keep the fitted picture.
    control->LoadPicture(folder.filePath("absent.png"), options);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(control->Picture().Width(), 1024);
}

TEST_F(ControlLoadPictureTest, AControlThatTakesThePicturesSizeFitsToItself)
{
    // A control left alone takes the 1600 x 1200 picture's size, and the picture keeps its full
    // size as well.
    TransitionControl loose; // AutoSize on, in no layout
    loose.LoadPicture(Png("photo.png", PatternBitmap(1600, 1200)), {});
    EXPECT_EQ(loose.size(), QSize(1600, 1200));
    EXPECT_EQ(loose.Picture().Width(), 1600);
}

TEST(LoadOptionsTest, StartWithTheValuesOfANewControl)
{
    const LoadOptions options;
    EXPECT_TRUE(options.fitOnLoad);
    EXPECT_EQ(options.imageSizeMode, 0);
    EXPECT_FALSE(options.previewMode);
    EXPECT_TRUE(options.caption.text.isEmpty());
    EXPECT_EQ(options.caption.position, 0);
    EXPECT_FALSE(options.randomPosition);
    EXPECT_EQ(options.backgroundKind, 0);
    EXPECT_TRUE(options.backgroundPicture.IsEmpty());
}

TEST_F(ControlLoadPictureTest, TheDecodingStepAloneFillsAnyPicture)
{
    TransitionControl control;
    PictureHolder backdrop;
    // LoadPictureFile fills the holder it is given with the decoded pixels and leaves the
    // control's own picture without a graphic.
    control.LoadPictureFile(backdrop, Png("backdrop.png", PatternBitmap(40, 30)));
    EXPECT_TRUE(backdrop.AsBitmap() == PatternBitmap(40, 30));
    EXPECT_FALSE(control.Picture().HasGraphic());
    EXPECT_THROW(control.LoadPictureFile(backdrop, folder.filePath("absent.png")), PictureError);
}

} // namespace
} // namespace vantro
