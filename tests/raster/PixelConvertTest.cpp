#include "raster/PixelConvert.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vantro {
namespace {

// Every length around the 8- and 16-pixel rounds, from every start within a
// word, against the pixels one by one, by each way this processor can take;
// the words beyond the count stay untouched. The input ends where the pixels
// end, so a round that reads past them shows under the address sanitizer.
TEST(WidenPixels, GivesOpaqueWordsOfTheSameColourForAnyLengthAndStart)
{
    for (const WidenPath path : {WidenPath::Avx2, WidenPath::Ssse3, WidenPath::Plain}) {
        if (!CanWidenBy(path))
            continue;
        SCOPED_TRACE(int(path));
        std::mt19937 random(3);
        for (int offset = 0; offset < 4; ++offset)
            for (int count = 0; count <= 70; ++count) {
                std::vector<std::uint8_t> bgr(std::size_t(offset + 3 * count));
                for (std::uint8_t& b : bgr)
                    b = std::uint8_t(random());
                std::vector<std::uint32_t> out(std::size_t(count) + 2, 0x12345678u);
                WidenPixelsBy(path, bgr.data() + offset, out.data() + 1, count);
                ASSERT_EQ(out.front(), 0x12345678u);
                ASSERT_EQ(out.back(), 0x12345678u) << "count " << count;
                for (int i = 0; i < count; ++i) {
                    const std::uint8_t* p = bgr.data() + offset + 3 * i;
                    const std::uint32_t expected = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
                    ASSERT_EQ(out[std::size_t(i) + 1], expected) << "pixel " << i << " of " << count;
                }
            }
    }
}

} // namespace
} // namespace vantro
