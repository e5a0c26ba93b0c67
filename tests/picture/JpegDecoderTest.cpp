// The JPEG decoder on its own: reduced decoding for a shrinking fit, and a
// decoder that keeps nothing of one file for the next.

#include "picture/JpegDecoder.h"
#include "package/TestFiles.h"
#include "picture/PictureError.h"
#include "support/JpegTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vantro {
namespace {

using test::JpegFileBytes;
using test::Near;
using test::Quadrants;

class JpegDecoderTest : public testing::Test
{
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        test::WriteBytes(folder / name, bytes);
        return folder / name;
    }

    test::ScratchFolder folder;
    JpegDecoder decoder;
};

TEST_F(JpegDecoderTest, AShrinkingDecodeUsesTheSmallestSufficientScaleAndReusesItsBuffer)
{
    const std::string large = Write("large.jpg", JpegFileBytes(Quadrants(1600, 1200)));
    const std::string smaller = Write("smaller.jpg", JpegFileBytes(Quadrants(1200, 1000)));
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

// The JPEG without its quantisation tables (its DQT segments), as a damaged
// file or a stream cut from a video that shares one set of tables may come.
std::string WithoutQuantisationTables(const std::string& jpeg)
{
    std::string out = jpeg.substr(0, 2);
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && std::uint8_t(jpeg[at + 1]) != 0xDA) {
        const std::size_t length = 2 + (std::uint8_t(jpeg[at + 2]) << 8 | std::uint8_t(jpeg[at + 3]));
        if (std::uint8_t(jpeg[at + 1]) != 0xDB)
            out += jpeg.substr(at, length);
        at += length;
    }
    return out + jpeg.substr(at);
}

TEST_F(JpegDecoderTest, AJpegWithoutItsOwnTablesIsRefusedWhateverWasDecodedBefore)
{
    const std::string jpeg = JpegFileBytes(Quadrants(64, 48));
    const std::string withoutTables = WithoutQuantisationTables(jpeg);
    ASSERT_NE(withoutTables.size(), jpeg.size());
    const std::string fine = Write("fine.jpg", jpeg);
    const std::string tableless = Write("no-tables.jpg", withoutTables);
    EXPECT_THROW(decoder.Decode(tableless), PictureError);
    ASSERT_TRUE(decoder.Decode(fine));
    EXPECT_THROW(decoder.Decode(tableless), PictureError);
    const std::optional<DecodedPicture> again = decoder.Decode(fine);
    ASSERT_TRUE(again);
    EXPECT_TRUE(Near(again->bitmap.Pixel(63, 47), MakeColor(230, 230, 60), 12));
}

} // namespace
} // namespace vantro
