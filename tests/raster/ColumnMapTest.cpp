#include "raster/ColumnMap.h"

#include "RasterCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace vantro {
namespace {

using test::Uniform;

// Every way of moving a row, on every scale from a strong enlargement to a
// squeeze far beyond one permute's reach, forwards and mirrored, over runs
// that start and end anywhere: each destination pixel of the run holds its
// source pixel, and every byte outside the run is left as it was.
TEST(ColumnMap, EveryMethodWritesTheMappedPixelsAndNothingElse)
{
    std::mt19937 rng(31);
    const ColumnMap::Method methods[] = {ColumnMap::Method::Fastest, ColumnMap::Method::Shuffles,
                                         ColumnMap::Method::Pixels};
    for (int round = 0; round < 1500; ++round) {
        // Source widths from one pixel to 60 times the destination's.
        const int dstWidth = Uniform(rng, 1, round % 3 == 0 ? 200 : 40);
        const int srcWidth = std::max(1, int(dstWidth * std::exp(Uniform(rng, -300, 410) / 100.0)));
        const int originX = Uniform(rng, 0, 3);
        const bool mirror = round % 4 == 1;
        std::vector<int> columns(static_cast<std::size_t>(dstWidth));
        for (int i = 0; i < dstWidth; ++i) {
            const int k = int((2LL * i + 1) * srcWidth / (2LL * dstWidth));
            columns[std::size_t(i)] = originX + (mirror ? srcWidth - 1 - k : k);
        }
        // The source row is the last row of its bitmap: a read past the
        // bitmap's slack would leave the allocation.
        const Bitmap src = test::RandomBitmap(rng, originX + srcWidth, Uniform(rng, 1, 3));
        const std::uint8_t* srcRow = src.Row(src.Height() - 1);
        const int from = Uniform(rng, 0, dstWidth - 1), to = Uniform(rng, from + 1, dstWidth);
        for (const ColumnMap::Method method : methods) {
            Bitmap dst = test::RandomBitmap(rng, dstWidth + 2, 1);
            Bitmap expected = dst.Clone();
            for (int i = from; i < to; ++i)
                for (int b = 0; b < 3; ++b)
                    expected.Row(0)[3 * (i + 1) + b] = srcRow[3 * (columns[std::size_t(i)] - originX) + b];
            const ColumnMap map(columns, originX, method);
            // Half the time the row above is named as the next one to read:
            // asking for it ahead changes nothing that is written.
            const std::uint8_t* nextRow = round % 2 && src.Height() > 1 ? src.Row(0) : nullptr;
            map.CopyRun(dst.Row(0) + 3, srcRow, from, to, nextRow);
            ASSERT_TRUE(dst == expected) << "round " << round << " method " << int(method) << " " << dstWidth
                                         << " <- " << srcWidth << " [" << from << ", " << to << ")";
        }
    }
}

} // namespace
} // namespace vantro
