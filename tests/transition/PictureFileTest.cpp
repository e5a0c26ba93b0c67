#include "transition/PictureFile.h"
#include "ControlTestSupport.h"
#include "PictureTestFiles.h"
#include "transition/BitmapImage.h"
#include "transition/JpegDecoder.h"
#include "transition/PictureError.h"
#include "transition/PictureHolder.h"
#include "transition/PictureLoader.h"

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
using test::PatternBitmap;
using test::WriteBytes;

class PictureFileTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return folder.filePath(name); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        WriteBytes(Path(name), bytes);
        return Path(name);
    }
    Bitmap Load(const QString& path, Color color = kBlack)
    {
        PictureHolder picture;
        loader.LoadPictureFile(picture, path, color);
        return picture.AsBitmap().Clone();
    }

    QTemporaryDir folder;
    PictureLoader loader;
};

// Colours decoded from a lossy file: each channel within tolerance.
bool Near(Color a, Color b, int tolerance)
{
    return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
           std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

// Four flat quadrants: survive JPEG compression nearly unchanged.
Bitmap Quadrants(int width, int height)
{
    Bitmap b(width, height);
    const Color colours[] = {MakeColor(220, 30, 30), MakeColor(30, 200, 40), MakeColor(40, 50, 210),
                             MakeColor(230, 230, 60)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y, colours[(y >= height / 2) * 2 + (x >= width / 2)]);
    return b;
}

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
    const Bitmap grey = Load(Write("grey.jpg", JpegBytes(source, {JpegLayout::Grey})));
    ASSERT_EQ(grey.Width(), 64);
    const Color g = grey.Pixel(5, 5);
    EXPECT_TRUE(RedOf(g) == GreenOf(g) && GreenOf(g) == BlueOf(g));
}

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
    const std::vector<std::uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    // Frame one: red, green / transparent, blue. Frame two: all white.
    const QByteArray gif = test::GifBytes(2, 2, palette, {{0, 1, 3, 2}, {3, 3, 3, 3}}, 3);
    const Color fill = MakeColor(10, 20, 30);
    const Bitmap loaded = Load(Write("anim.gif", gif), fill);
    ASSERT_EQ(loaded.Width(), 2);
    ASSERT_EQ(loaded.Height(), 2);
    EXPECT_EQ(loaded.Pixel(0, 0), MakeColor(255, 0, 0));
    EXPECT_EQ(loaded.Pixel(1, 0), MakeColor(0, 255, 0));
    EXPECT_EQ(loaded.Pixel(0, 1), fill);
    EXPECT_EQ(loaded.Pixel(1, 1), MakeColor(0, 0, 255));
}

TEST_F(PictureFileTest, ABmpIsNotFlattenedWhileATransparentPngIs)
{
    // Half transparent red, half opaque blue, with alpha.
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 0));
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x)
            image.setPixel(x, y, qRgba(0, 0, 255, 255));
    ASSERT_TRUE(image.save(Path("alpha.png"), "PNG"));
    Write("alpha.BMP", test::BmpWithAlpha(4, 2,
                                          {0x00FF0000, 0x00FF0000, 0xFF0000FF, 0xFF0000FF, 0x00FF0000,
                                           0x00FF0000, 0xFF0000FF, 0xFF0000FF}));
    ASSERT_TRUE(QImage(Path("alpha.BMP"), "BMP").hasAlphaChannel()) << "the BMP fixture has no alpha";

    const Color fill = MakeColor(0, 99, 0);
    const Bitmap png = Load(Path("alpha.png"), fill);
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
    ASSERT_TRUE(WrapBitmap(source).save(Path("pattern.tiff"), "TIFF"));
    EXPECT_TRUE(Load(Path("pattern.tiff")) == source);
    // A PNG named .bmp is not read as a PNG; no reader is named .xyz.
    ASSERT_TRUE(WrapBitmap(source).save(Path("png.png"), "PNG"));
    QFile::copy(Path("png.png"), Path("disguised.bmp"));
    QFile::copy(Path("png.png"), Path("unknown.xyz"));
    PictureHolder picture;
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("disguised.bmp"), kBlack), PictureError);
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("unknown.xyz"), kBlack), PictureError);
    EXPECT_THROW(loader.LoadPictureFile(picture, Path("noextension"), kBlack), PictureError);
}

TEST_F(PictureFileTest, AShrinkingDecodeUsesTheSmallestSufficientScaleAndReusesItsBuffer)
{
    JpegDecoder decoder;
    const QString large = Write("large.jpg", JpegBytes(Quadrants(1600, 1200)));
    const QString smaller = Write("smaller.jpg", JpegBytes(Quadrants(1200, 1000)));
    // 1600x1200 to 500x375: 3/8 gives 600x450, 2/8 would give 400x300.
    const auto toSize = [](PictureSize fitted) {
        return [fitted](PictureSize) -> std::optional<PictureSize> { return fitted; };
    };
    std::optional<DecodedPicture> decoded = decoder.Decode(large, toSize({500, 375}));
    ASSERT_TRUE(decoded && decoded->reduced);
    EXPECT_EQ(decoded->size, (PictureSize{1600, 1200}));
    EXPECT_EQ(decoded->area, Rect::FromSize(600, 450));
    EXPECT_TRUE(decoded->bitmap.IsEmpty());
    EXPECT_TRUE(Near(decoder.ReducedPixels().Pixel(599, 449), MakeColor(230, 230, 60), 12));
    const std::uint8_t* buffer = decoder.ReducedPixels().Bits();

    decoded = decoder.Decode(smaller, toSize({440, 370}));
    ASSERT_TRUE(decoded && decoded->reduced);
    EXPECT_EQ(decoded->area, Rect::FromSize(450, 375)); // 3/8 of 1200x1000
    EXPECT_EQ(decoder.ReducedPixels().Bits(), buffer);

    // Less than half: decoded whole.
    decoded = decoder.Decode(large, toSize({801, 600}));
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->reduced);
    EXPECT_EQ(decoded->bitmap.Width(), 1600);
}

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

// The JPEG without its quantisation tables (its DQT segments), as a damaged
// file or a stream cut from a video that shares one set of tables may come.
QByteArray WithoutQuantisationTables(const QByteArray& jpeg)
{
    QByteArray out = jpeg.left(2);
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && std::uint8_t(jpeg[at + 1]) != 0xDA) {
        const qsizetype length = 2 + (std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]));
        if (std::uint8_t(jpeg[at + 1]) != 0xDB)
            out += jpeg.mid(at, length);
        at += length;
    }
    return out + jpeg.mid(at);
}

TEST_F(PictureFileTest, AJpegWithoutItsOwnTablesIsRefusedWhateverWasDecodedBefore)
{
    const QByteArray jpeg = JpegBytes(Quadrants(64, 48));
    const QString fine = Write("fine.jpg", jpeg);
    const QString tableless = Write("no-tables.jpg", WithoutQuantisationTables(jpeg));
    ASSERT_NE(QFile(tableless).size(), QFile(fine).size());
    JpegDecoder decoder;
    EXPECT_THROW(decoder.Decode(tableless), PictureError);
    ASSERT_TRUE(decoder.Decode(fine));
    EXPECT_THROW(decoder.Decode(tableless), PictureError);
    const std::optional<DecodedPicture> again = decoder.Decode(fine);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Near(again->bitmap.Pixel(63, 47), MakeColor(230, 230, 60), 12));
}

// A broken or hostile file: loading it leaves the control's picture as it
// was, and nothing crashes, hangs or asks for the memory the file claims.
TEST_F(PictureFileTest, BrokenFilesLeaveThePictureAsItWas)
{
    const QByteArray jpeg = JpegBytes(PatternBitmap(200, 150), {JpegLayout::Colour, false, 90});
    const QByteArray progressive = JpegBytes(PatternBitmap(200, 150), {JpegLayout::Colour, true, 90});
    QByteArray png;
    {
        QImage image = WrapBitmap(PatternBitmap(200, 150)).copy();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        png = bytes;
    }
    const QByteArray gif = test::GifBytes(2, 2, {0xFF0000, 0x00FF00}, {{0, 1, 1, 0}}, -1);
    QByteArray corruptHeader = jpeg;
    corruptHeader[corruptHeader.indexOf(QByteArray("\xFF\xC0", 2)) + 9] = char(0); // no components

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
    LoadPictureInput input;
    input.controlSize = [] { return PictureSize{64, 48}; };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = Write(QString::fromUtf8(name), bytes);
        PictureHolder picture;
        picture.Assign(before.Clone());
        int changes = 0;
        picture.OnChange = [&] { ++changes; };
        EXPECT_THROW(loader.LoadPictureFile(picture, path, kBlack), PictureError);
        loader.LoadPicture(picture, path, input);
        EXPECT_EQ(changes, 0);
        EXPECT_TRUE(picture.AsBitmap() == before);
    }
    // The decoder is still sound after all of that.
    EXPECT_EQ(Load(Write("fine.jpg", jpeg)).Width(), 200);
}

} // namespace
} // namespace vantro
