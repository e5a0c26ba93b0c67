#include "effects/StripRegionBuilder.h"

#include "RegionMask.h"

#include <gtest/gtest.h>

#include <random>

namespace vantro {
namespace {

// Random strips of rows and of columns, some overlapping, some reaching
// outside the picture, some of other widths, against a pixel mask.
TEST(StripRegionBuilderTest, UnionMatchesAPixelMaskOnRandomStrips)
{
    std::mt19937 generator(11);
    const auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(generator);
    };
    for (int trial = 0; trial < 400; ++trial) {
        // Every fourth trial has a hundred strips and more: runs of columns
        // then cross the 64-column words the builder keeps them in.
        const bool many = trial % 4 == 0;
        const int w = between(1, many ? 300 : 60), h = between(1, 60);
        StripRegionBuilder strips(w, h);
        RegionMask expected(w, h);
        const int count = many ? between(100, 250) : between(0, 12);
        for (int s = 0; s < count; ++s) {
            const bool rows = between(0, 1) == 0;
            const int from = between(-5, (rows ? h : w) + 2), thickness = between(0, 9);
            if (rows)
                strips.BeginRows(from, from + thickness);
            else
                strips.BeginColumns(from, from + thickness);
            const int pieces = between(0, 4);
            for (int p = 0; p < pieces; ++p) {
                const int a = between(-5, (rows ? w : h) + 5), b = a + between(-2, 20);
                strips.Add(a, b);
                for (int i = from; i < from + thickness; ++i)
                    for (int j = a; j < b; ++j)
                        if (rows)
                            expected.Fill({j, i, j + 1, i + 1});
                        else
                            expected.Fill({i, j, i + 1, j + 1});
            }
        }
        ASSERT_TRUE(SameMask(strips.Build(), expected)) << "trial " << trial;
    }
}

// Column strips side by side with gaps between them stay apart; touching
// ones join; the result is in normal form.
TEST(StripRegionBuilderTest, ColumnsJoinOnlyWhereTheyTouch)
{
    StripRegionBuilder strips(30, 10);
    for (const int left : {0, 5, 15, 25}) {
        strips.BeginColumns(left, left + 5);
        strips.Add(0, 10);
    }
    EXPECT_EQ(strips.Build(),
              Region::FromRects(std::vector<Rect>{{0, 0, 10, 10}, {15, 0, 20, 10}, {25, 0, 30, 10}}));
}

TEST(StripRegionBuilderTest, BuildEmptiesTheBuilder)
{
    StripRegionBuilder strips(10, 10);
    strips.BeginRows(0, 5);
    strips.Add(0, 10);
    EXPECT_EQ(strips.Build(), Region(Rect{0, 0, 10, 5}));
    EXPECT_TRUE(strips.Build().IsEmpty());
}

} // namespace
} // namespace vantro
