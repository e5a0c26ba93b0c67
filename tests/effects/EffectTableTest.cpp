/*
 * Checks the effect table, indexed by style number from kFirstStyle to kLastStyle. The tests cover
 * its size, each entry's Name compared exactly with the strings the styles are known by, and which
 * entries carry a Routine.
 */
#include "effects/Effects.h"

#include <gtest/gtest.h>

#include <string>

namespace vantro {
namespace {

TEST(EffectTableTest, HoldsOneHundredFiftyNamedStyles)
{
    EXPECT_EQ(Effects.entries.size(), 150u);
    for (int style = kFirstStyle; style <= kLastStyle; ++style)
        EXPECT_FALSE(Effects[style].Name.empty()) << style;
}

TEST(EffectTableTest, NamesAsTheStylesAreKnown)
{
    const std::pair<int, const char*> names[] = {
        {1, "Expand from right"},
        {18, "Expand from bottom"},
        {25, "Expand in from top"},
        {26, "Expand in to middle (horiz)"},
        {57, "Quarters Slide in to middle"},
        {76, "Unven shred from bottom"},
        {114, "Diagonal sweep from top left bottom right anticlockwise"},
        {118, "Fade"},
        {122, "Pivot from bottom right"},
        {134, "Push and sqeeze down"},
        {145, "Rectangles apear from left and disapear to right"},
        {150, "Rotational star"},
    };
    for (const auto& [style, name] : names)
        EXPECT_EQ(Effects[style].Name, name) << style;
}

TEST(EffectTableTest, OnlyThirtyThreeAndThirtyFourRepeatAName)
{
    EXPECT_EQ(Effects[33].Name, Effects[18].Name);
    EXPECT_EQ(Effects[34].Name, Effects[25].Name);
    // Counts every unordered pair of styles with equal names; a count of two means the pairs 33/18
    // and 34/25 checked above are the only ones.
    int repeats = 0;
    for (int a = kFirstStyle; a <= kLastStyle; ++a)
        for (int b = a + 1; b <= kLastStyle; ++b)
            repeats += Effects[a].Name == Effects[b].Name;
    EXPECT_EQ(repeats, 2);
}

TEST(EffectTableTest, StylesWithRoutinesHaveTheirOwn)
{
    // The control's own rectangle and pixel styles draw through the table too;
    // each needs a routine of its own, even where the names repeat.
    for (int style = 1; style <= 57; ++style)
        EXPECT_NE(Effects[style].Routine, nullptr) << style;
    // Styles 118 to 122 must also have a routine; styles between the two ranges are not checked
    // here.
    for (int style = 118; style <= 122; ++style)
        EXPECT_NE(Effects[style].Routine, nullptr) << style;
    // Unequal pointers show the repeated names do not share one routine.
    EXPECT_NE(Effects[33].Routine, Effects[18].Routine);
    EXPECT_NE(Effects[34].Routine, Effects[25].Routine);
}

} // namespace
} // namespace vantro
