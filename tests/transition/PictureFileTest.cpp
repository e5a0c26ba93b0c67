/*
 * Tests for decoding one picture file, where the reader is chosen by the file's extension. Each
 * case writes bytes into a temporary folder with the PictureTestFiles builders. It decodes them
 * through PictureLoader::LoadPictureFile into a PictureHolder, then compares sizes and pixels with
 * what was written. A missing JPEG is the only missing file that loads nothing without an error.
 * Transparent GIF and PNG pixels take the given colour, while a BMP keeps its stored colours.
 * Every broken file throws PictureError, and through LoadPicture it leaves the holder and its
 * notification untouched.
 */
#include "transition/loading/PictureFile.h"
#include "ControlTestSupport.h"
#include "PictureTestFiles.h"
#include "picture/PictureError.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace vantro {
namespace {

using test::JpegBytes;
using test::JpegLayout;
using test::Near;
using test::PatternBitmap;
using test::Quadrants;
using test::WriteBytes;

// Each test gets its own temporary folder, removed with the fixture, and one loader that all of
// that test's loads share.
class PictureFileTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }
    // Writes the bytes and returns the path, so a write can feed straight into Load.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
    // A fresh holder is made for each call, and the bitmap is cloned so the result outlives that
    // holder, which goes away on return.
    Bitmap Load(const QString& path, Color color = kBlack)
    {
        PictureHolder picture;
        loader.LoadPictureFile(picture, path, color);
        return picture.AsBitmap().Clone();
    }

    QTemporaryDir folder;
    PictureLoader loader;
};

// Only the last dot counts, and dots inside directories are ignored. "a.tar.BMP" gives ".BMP",
// "/some.dir/file" gives nothing, "/x/y.z/.hidden" gives ".HIDDEN", and a trailing dot gives "."
// alone.
TEST_F(PictureFileTest, TheExtensionIsTakenAfterTheLastDotInUpperCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"photo.jpg", ".JPG"},  {"photo.Jpeg", ".JPEG"}, {"anim.gif", ".GIF"},          {"a.tar.BMP", ".BMP"},
        {"/some.dir/file", ""}, {"noextension", ""},     {"/x/y.z/.hidden", ".HIDDEN"}, {"trailing.", "."},
    };
    for (const auto& [name, extension] : cases)
        EXPECT_EQ(PictureExtension(QString::fromUtf8(name)), QString::fromUtf8(extension)) << name;
}

TEST_F(PictureFileTest, JpegsOfEveryLayoutDecode)
{
    const Bitmap source = Quadrants(64, 48);
    struct Case
    {
        const char* name;
        test::JpegOptions options;
    };
    const Case cases[] = {
        {"colour.jpg", {}},
        {"progressive.JPEG", {JpegLayout::Colour, true}},
        {"inks.jpg", {JpegLayout::Inks}},
        {"adobe.jpg", {JpegLayout::AdobeInks}},
    };
    // JPEG is lossy, so each layout is checked at four points, one in each quadrant, within the
    // Near tolerance of 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap loaded = Load(Write(QString::fromUtf8(c.name), JpegBytes(source, c.options)));
        ASSERT_EQ(loaded.Width(), 64);
        ASSERT_EQ(loaded.Height(), 48);
        for (int y : {5, 40})
            for (int x : {5, 60})
                EXPECT_TRUE(Near(loaded.Pixel(x, y), source.Pixel(x, y), 12))
                    << std::hex << loaded.Pixel(x, y) << " vs " << source.Pixel(x, y);
    }
    // A grey JPEG is checked only for its width and for equal red, green and blue, not against the
    // colour source.
    const Bitmap grey = Load(Write("grey.jpg", JpegBytes(source, {JpegLayout::Grey})));
    ASSERT_EQ(grey.Width(), 64);
    const Color g = grey.Pixel(5, 5);
    EXPECT_TRUE(RedOf(g) == GreenOf(g) && GreenOf(g) == BlueOf(g));
}

// A missing .jpg neither throws nor fires OnChange, and the holder keeps its old 8 by 8 bitmap.
TEST_F(PictureFileTest, AMissingJpegLoadsNothingAndRaisesNothing)
{
    PictureHolder picture;
    picture.Assign(PatternBitmap(8, 8));
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    EXPECT_NO_THROW(loader.LoadPictureFile(picture, Path("absent.jpg"), kBlack));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(picture.AsBitmap() == PatternBitmap(8, 8));
    // Any other kind of file that is missing is an error.
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("absent.png"), kBlack), PictureError);
}

TEST_F(PictureFileTest, ALowerCaseGifGivesItsFirstFrameFlattenedOnTheColour)
{
    // Frame one's indices {0, 1, 3, 2} give red, green, index 3 and blue. Index 3 is transparent,
    // though white in the palette. The second frame is all index 3, so reading it instead would
    // give four fill pixels.
    const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Frame one: red, green / transparent, blue. Frame two: all white.
    const QByteArray gif = test::GifBytes(2, 2, palette, {{0, 1, 3, 2}, {3, 3, 3, 3}}, 3);
    const Color fill = MakeColor(10, 20, 30);
    const Bitmap loaded = Load(Write("anim.gif", gif), fill);
    ASSERT_EQ(loaded.Width(), 2);
    ASSERT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.Pixel(0, 0), MakeColor(255, 0, 0));
    EXPECT_EQ(loaded.Pixel(1, 0), MakeColor(0, 255, 0));
    // The transparent pixel shows the fill colour, not the palette's white.
    EXPECT_EQ(loaded.Pixel(0, 1), fill);
    EXPECT_EQ(loaded.Pixel(1, 1), MakeColor(0, 0, 255));
}

TEST_F(PictureFileTest, ABmpIsNotFlattenedWhileATransparentPngIs)
{
    // Half transparent red, half opaque blue, with alpha.
    QImage image(4, 2, QImage::Format_ARGB32);
    // The left half is fully transparent red; the right half is opaque blue.
    image.fill(qRgba(255, 0, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixel(x, y, qRgba(0, 0, 255, 255));
    ASSERT_TRUE(image.save(Path("alpha.png"), "PNG"));
    Write("alpha.BMP", test::BmpWithAlpha(4, 2,
                                          {0x00FF0000, 0x00FF0000, 0xFF0000FF, 0xFF0000FF, 0x00FF0000,
                                           0x00FF0000, 0xFF0000FF, 0xFF0000FF}));
    // Guards the test: if Qt read no alpha from the BMP, the unchanged red below would prove
    // nothing.
    ASSERT_TRUE(QImage(Path("alpha.BMP"), "BMP").hasAlphaChannel()) << "the BMP fixture has no alpha";

    const Color fill = MakeColor(0, 99, 0);
    const Bitmap png = Load(Path("alpha.png"), fill);
    // Alpha 0 on the PNG's left half, so it is flattened onto the fill.
    EXPECT_EQ(png.Pixel(0, 0), fill);
    EXPECT_EQ(png.Pixel(3, 1), MakeColor(0, 0, 255));
    // The BMP keeps its colour values, whatever their alpha says.
    const Bitmap bmp = Load(Path("alpha.BMP"), fill);
    EXPECT_EQ(bmp.Pixel(0, 0), MakeColor(255, 0, 0));
    EXPECT_EQ(bmp.Pixel(3, 1), MakeColor(0, 0, 255));
}

TEST_F(PictureFileTest, OtherExtensionsUseTheirOwnReaderAndNeverGuess)
{
    const Bitmap source = PatternBitmap(5, 3);
    // TIFF goes through its own reader and round-trips the pattern exactly.
    ASSERT_TRUE(WrapBitmap(source).save(Path("pattern.tiff"), "TIFF"));
    EXPECT_TRUE(Load(Path("pattern.tiff")) == source);
    // A PNG named .bmp is not read as a PNG; no reader is named .xyz.
    ASSERT_TRUE(WrapBitmap(source).save(Path("png.png"), "PNG"));
    QFile::copy(Path("png.png"), Path("disguised.bmp"));
    QFile::copy(Path("png.png"), Path("unknown.xyz"));
    PictureHolder picture;
    // PNG bytes named .bmp go to the BMP reader and fail, and no reader takes .xyz. "noextension"
    // does not even exist, and only a missing JPEG is forgiven.
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("disguised.bmp"), kBlack), PictureError);
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("unknown.xyz"), kBlack), PictureError);
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("noextension"), kBlack), PictureError);
}

// Dropping the last two bytes removes just the end-of-image marker, which the assert checks is
// there. Both baseline and progressive files must still decode at full width.
TEST_F(PictureFileTest, AJpegMissingOnlyItsEndMarkerStillLoads)
{
    // Common in the wild and harmless: every pixel is there.
    for (bool progressive : {false, true}) {
        const QByteArray jpeg = JpegBytes(Quadrants(64, 48), {JpegLayout::Colour, progressive});
        ASSERT_TRUE(jpeg.endsWith("\xFF\xD9"));
        const Bitmap loaded = Load(Write("no-end.jpg", jpeg.left(jpeg.size() - 2)));
        EXPECT_EQ(loaded.Width(), 64) << progressive;
    }
}

// A broken or hostile file: loading it leaves the control's picture as it
// was, and nothing crashes, hangs or asks for the memory the file claims.
TEST_F(PictureFileTest, BrokenFilesLeaveThePictureAsItWas)
{
    const QByteArray jpeg = JpegBytes(PatternBitmap(200, 150), {JpegLayout::Colour, false, 90});
    const QByteArray progressive = JpegBytes(PatternBitmap(200, 150), {JpegLayout::Colour, true, 90});
    QByteArray png;
    {
        // Encoded in memory so it can be cut in half below.
        QImage image = WrapBitmap(PatternBitmap(200, 150)).copy();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        png = bytes;
    }
    const QByteArray gif = test::GifBytes(2, 2, {0xFF0000, 0x00FF00}, {{0, 1, 1, 0}}, -1);
    QByteArray corruptHeader = jpeg;
    // In the baseline start-of-frame segment the marker takes 2 bytes, its length 2, precision 1,
    // height 2 and width 2, so offset 9 is the component count.
    corruptHeader[corruptHeader.indexOf(QByteArray("\xFF\xC0", 2)) + 9] = char(0); // no components

    // The two "enormous" files claim sizes far beyond their data. unknown.xyz holds a sound PNG
    // under an extension no reader takes.
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty.jpg", QByteArray()},
        {"empty.png", QByteArray()},
        {"empty.gif", QByteArray()},
        {"text.jpg", QByteArray("this is not a picture at all\n")},
        {"text.png", QByteArray("this is not a picture at all\n")},
        {"text.gif", QByteArray("this is not a picture at all\n")},
        {"text.bmp", QByteArray("BM this is not a picture at all\n")},
        {"truncated.jpg", jpeg.left(jpeg.size() / 2)},
        {"truncated-progressive.jpg", progressive.left(progressive.size() / 3)},
        {"header-only.jpg", jpeg.left(200)},
        {"corrupt-header.jpg", corruptHeader},
        {"truncated.png", png.left(png.size() / 2)},
        {"truncated.gif", gif.left(gif.size() - 8)},
        {"enormous.jpg", test::WithJpegSize(jpeg, 65000, 65000)},
        {"enormous.png", test::PngHeaderClaiming(60000, 60000)},
        {"too-many-scans.jpg", JpegBytes(PatternBitmap(64, 64), {JpegLayout::Grey, true, 90, true})},
        {"unknown.xyz", png},
    };
    const Bitmap before = PatternBitmap(30, 20, 3);
    // The 64 by 48 target is used only by the LoadPicture call below.
    LoadTarget target;
    target.size = [] { return PictureSize{64, 48}; };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Write(QString::fromUtf8(name), bytes);
        PictureHolder picture;
        // Each case starts from a fresh holder with a known bitmap and a counter on OnChange.
        picture.Assign(before.Clone());
        int changes = 0;
        picture.OnChange = [&] { ++changes; };
        EXPECT_THROW(loader.LoadPictureFile(picture, path, kBlack), PictureError);
        // LoadPicture must not throw here, and on a broken file it too must leave the holder and
        // its counter unchanged.
        loader.LoadPicture(picture, path, target, {});
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(picture.AsBitmap() == before);
    }
    // The decoder is still sound after all of that.
    EXPECT_EQ(Load(Write("fine.jpg", jpeg)).Width(), 200);
}

} // namespace
} // namespace vantro
