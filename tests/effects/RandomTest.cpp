/*
 * Checks the seeded generator behind Random(n): one seed fixes the sequence, values fall in [0,
 * n), and n of zero or below returns 0. The seed is global state, so each test that draws sets it
 * first.
 */
#include "raster/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantro {
namespace {

std::vector<int> Draws(int n, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Random(n));
    return values;
}

TEST(RandomTest, SeedFixesTheSequence)
{
    SetRandomSeed(42);
    const std::vector<int> first = Draws(1000, 50);
    SetRandomSeed(42);
    EXPECT_EQ(Draws(1000, 50), first);
    SetRandomSeed(43);
    EXPECT_NE(Draws(1000, 50), first);
}

TEST(RandomTest, StaysInRangeAndReachesEveryValue)
{
    SetRandomSeed(7);
    for (const int n : {1, 2, 7, 100}) {
        std::vector<int> seen(std::size_t(n), 0);
        // 200 n draws give each value about 200 hits, so requiring more than 100 catches a value
        // produced rarely or never.
        for (const int v : Draws(n, 200 * n)) {
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++seen[std::size_t(v)];
        }
        for (int v = 0; v < n; ++v)
            EXPECT_GT(seen[std::size_t(v)], 100) << "value " << v << " of " << n;
    }
}

TEST(RandomTest, EmptyRangeGivesZero)
{
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
}

} // namespace
} // namespace vantro
