#include "raster/PixelConvert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vantro {
namespace {

// Every length around the 16-pixel rounds, from every start within a word,
// against the pixels one by one; the words beyond the count stay untouched.
TEST(WidenPixels, GivesOpaqueWordsOfTheSameColourForAnyLengthAndStart)
{
    std::mt19937 random(3);
    std::vector<std::uint8_t> bgr(3 * 80 + 8);
    for (std::uint8_t& b : bgr)
        b = std::uint8_t(random());
    for (int offset = 0; offset < 4; ++offset)
        for (int count = 0; count <= 70; ++count) {
            std::vector<std::uint32_t> out(std::size_t(count) + 2, 0x12345678u);
            WidenPixels(bgr.data() + offset, out.data() + 1, count);
            ASSERT_EQ(out.front(), 0x12345678u);
            ASSERT_EQ(out.back(), 0x12345678u) << "count " << count;
            for (int i = 0; i < count; ++i) {
                const std::uint8_t* p = bgr.data() + offset + 3 * i;
                const std::uint32_t expected = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
                ASSERT_EQ(out[std::size_t(i) + 1], expected) << "pixel " << i << " of " << count;
            }
        }
}

} // namespace
} // namespace vantro
