// Photos whose Exif block says the camera was held turned are shown upright.
#include "PictureTestFiles.h"
#include "transition/loading/BitmapImage.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <libexif/exif-data.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace vantro {
namespace {

// The four colours lie far apart, so Near below still tells them apart after JPEG loss.
constexpr Color kRed = MakeColor(255, 0, 0), kGreen = MakeColor(0, 255, 0), kBlue = MakeColor(0, 0, 255),
                kWhiteish = MakeColor(255, 255, 255);

// Four quarters of four colours: every turn and mirror puts them differently.
Bitmap Quarters(int width, int height)
{
    // Split at width / 2 and height / 2: red top left, green top right, blue bottom left, white
    // bottom right.
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            b.SetPixel(x, y, bottom ? (right ? kWhiteish : kBlue) : (right ? kGreen : kRed));
        }
    return b;
}

// An Exif block that records only the orientation, as libexif writes it.
QByteArray ExifBlock(int orientation, ExifByteOrder order)
{
    ExifData* data = exif_data_new();
    exif_data_set_byte_order(data, order);
    ExifEntry* entry = exif_entry_new();
    // The entry is added before it is initialized, since initialization finds the byte order
    // through its parent data.
    exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, order, ExifShort(orientation));
    // The content keeps its own reference to the entry, so the local one is dropped.
    exif_entry_unref(entry);
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    // The saved buffer is copied into the QByteArray and only then freed.
    exif_data_save_data(data, &bytes, &size);
    QByteArray block(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    exif_data_unref(data);
    EXPECT_TRUE(block.startsWith(QByteArray("Exif\0\0", 6)));
    return block;
}

// The block as an APP1 segment right after the JPEG's start marker.
QByteArray JpegWithExif(const Bitmap& picture, const QByteArray& block)
{
    // Quality 100 keeps the quarter colours close to the source.
    QByteArray jpeg = test::JpegBytes(picture, {.quality = 100});
    QByteArray segment("\xFF\xE1", 2);
    // The length field counts its own 2 bytes plus the block: a 100-byte block gives 102.
    const quint16 length = quint16(block.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(block);
    // Offset 2 is just after the start-of-image marker.
    return jpeg.insert(2, segment);
}

// The standard CRC-32 of PNG chunks, bit by bit. 0u - (crc & 1) is all ones when the low bit is
// set, so the polynomial is applied only then.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The block (without its "Exif\0\0" header) as an eXIf chunk after IHDR.
QByteArray PngWithExif(const Bitmap& picture, const QByteArray& block)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WrapBitmap(picture).save(&buffer, "PNG"));
    // PNG's eXIf chunk holds the data without the 6-byte Exif header, so that header is cut.
    const QByteArray body = "eXIf" + block.mid(6);
    QByteArray chunk(4, '\0');
    // The length excludes the 4-byte type, while the CRC covers both type and data.
    qToBigEndian<quint32>(quint32(body.size() - 4), chunk.data());
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc32(body), crc.data());
    chunk += crc;
    // 8 signature bytes, then IHDR: 4 length, 4 type, 13 data and 4 CRC, 25 in all.
    constexpr int kAfterHeader = 8 + 25; // signature, IHDR chunk
    return png.insert(kAfterHeader, chunk);
}

// Each channel may differ by up to 23, as lossy JPEG shifts colours slightly.
bool Near(Color a, Color b)
{
    return std::abs(RedOf(a) - RedOf(b)) < 24 && std::abs(GreenOf(a) - GreenOf(b)) < 24 &&
           std::abs(BlueOf(a) - BlueOf(b)) < 24;
}

// The colours in the middle of the picture's four quarters: top left, top
// right, bottom left, bottom right.
std::array<Color, 4> QuarterColours(const Bitmap& b)
{
    const int w = b.Width(), h = b.Height();
    // For 32 by 16 these are (8, 4), (24, 4), (8, 12) and (24, 12).
    return {b.Pixel(w / 4, h / 4), b.Pixel(3 * w / 4, h / 4), b.Pixel(w / 4, 3 * h / 4),
            b.Pixel(3 * w / 4, 3 * h / 4)};
}

// One orientation and the quarter colours expected once the picture stands upright.
struct Upright
{
    int orientation;
    std::array<Color, 4> quarters;
};

// Red, green / blue, white as stored, and how each orientation stands it up.
const Upright kOrientations[] = {
    {1, {kRed, kGreen, kBlue, kWhiteish}}, {2, {kGreen, kRed, kWhiteish, kBlue}},
    {3, {kWhiteish, kBlue, kGreen, kRed}}, {4, {kBlue, kWhiteish, kRed, kGreen}},
    {5, {kRed, kBlue, kGreen, kWhiteish}}, {6, {kBlue, kRed, kWhiteish, kGreen}},
    {7, {kWhiteish, kGreen, kBlue, kRed}}, {8, {kGreen, kWhiteish, kRed, kBlue}},
};

void ExpectUpright(const PictureHolder& picture, const Upright& c, int storedWidth, int storedHeight)
{
    // Orientations 5 to 8 swap the axes, so a picture stored as 32 by 16 becomes 16 by 32.
    const bool swapped = c.orientation >= 5;
    ASSERT_EQ(picture.Width(), swapped ? storedHeight : storedWidth);
    ASSERT_EQ(picture.Height(), swapped ? storedWidth : storedHeight);
    const std::array<Color, 4> seen = QuarterColours(picture.AsBitmap());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(seen[i], c.quarters[i])) << "quarter " << i << ": " << std::hex << seen[i];
}

// Each test reuses one loader and one holder for all its loads.
class PictureOrientation : public testing::Test
{
protected:
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        test::WriteBytes(path, bytes);
        return path;
    }

    QTemporaryDir folder;
    PictureLoader loader;
    PictureHolder picture;
};

TEST_F(PictureOrientation, EachOfTheEightOrientationsStandsUpInJpegAndPng)
{
    const Bitmap stored = Quarters(32, 16);
    // Eight orientations in both byte orders, each as JPEG and as PNG: 32 loads into the same
    // holder, so each load must replace the last.
    for (const ExifByteOrder order : {EXIF_BYTE_ORDER_INTEL, EXIF_BYTE_ORDER_MOTOROLA})
        for (const Upright& c : kOrientations) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                         (order == EXIF_BYTE_ORDER_INTEL ? " II" : " MM"));
            const QByteArray block = ExifBlock(c.orientation, order);
            loader.LoadPictureFile(picture, Write("o.jpg", JpegWithExif(stored, block)), kBlack);
            ExpectUpright(picture, c, 32, 16);
            loader.LoadPictureFile(picture, Write("o.png", PngWithExif(stored, block)), kBlack);
            ExpectUpright(picture, c, 32, 16);
        }
}

TEST_F(PictureOrientation, PicturesWithoutATagOrWithANonsenseOneStayAsStored)
{
    const Bitmap stored = Quarters(32, 16);
    const Upright asStored = kOrientations[0];
    // Orientations 0 and 9 fall outside 1 to 8, and the cut-off block keeps only its first 14
    // bytes. Each must load as stored.
    const std::pair<const char*, QByteArray> jpegs[] = {
        {"no Exif block", test::JpegBytes(stored, {.quality = 100})},
        {"orientation 0", JpegWithExif(stored, ExifBlock(0, EXIF_BYTE_ORDER_INTEL))},
        {"orientation 9", JpegWithExif(stored, ExifBlock(9, EXIF_BYTE_ORDER_INTEL))},
        {"cut-off block", JpegWithExif(stored, ExifBlock(6, EXIF_BYTE_ORDER_INTEL).left(14))},
    };
    for (const auto& [name, bytes] : jpegs) {
        SCOPED_TRACE(name);
        loader.LoadPictureFile(picture, Write("s.jpg", bytes), kBlack);
        ExpectUpright(picture, asStored, 32, 16);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WrapBitmap(stored).save(&buffer, "PNG"));
    // A PNG with no eXIf chunk at all.
    loader.LoadPictureFile(picture, Write("s.png", png), kBlack);
    ExpectUpright(picture, asStored, 32, 16);
}

// A photo decoded reduced on its way to a smaller screen is fitted as it
// stands upright: a tall picture on a tall screen fills it.
TEST_F(PictureOrientation, ATurnedPhotoIsFittedUpright)
{
    // Stored as 256 by 128, orientation 6 stands it up as 128 by 256, which fits the 32 by 64
    // target exactly. Hence ExpectUpright gets 64 by 32 as the stored size and checks for 32 by
    // 64.
    const Bitmap stored = Quarters(256, 128);
    const QString path = Write("big.jpg", JpegWithExif(stored, ExifBlock(6, EXIF_BYTE_ORDER_INTEL)));
    LoadTarget target;
    target.size = [] { return PictureSize{32, 64}; };
    target.color = kBlack;
    loader.LoadPicture(picture, path, target, {});
    ExpectUpright(picture, kOrientations[5], 64, 32);
}

} // namespace
} // namespace vantro
