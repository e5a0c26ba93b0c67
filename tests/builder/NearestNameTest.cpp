// The nearest known name to a mistyped one, as the settings check and the
// tool's command line name it.
#include "builder/NearestName.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

// Distance ignores letter case and counts a swap of neighbouring letters as one edit: "ab" against
// "ba" is 1, "nmae" against "name" is 1, and "kitten" against "sitting" is 3. Every pair is
// checked both ways to show the distance does not depend on order.
TEST(NearestNameTest, DistanceCountsLettersChangedAddedDroppedOrSwappedWhateverTheirCase)
{
    const struct
    {
        std::string_view a, b;
        std::size_t distance;
    } cases[] = {
        {"interval", "interval", 0}, {"Interval", "interVAL", 0}, {"intervall", "interval", 1},
        {"name", "names", 1},        {"date", "data", 1},         {"", "out", 3},
        {"kitten", "sitting", 3},    {"nmae", "name", 1},         {"ab", "ba", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Distance(c.a, c.b), c.distance) << c.a << " / " << c.b;
        EXPECT_EQ(Distance(c.b, c.a), c.distance) << c.b << " / " << c.a;
    }
}

// LikelyMeant names the nearest word only when the typed one is a small slip of it, such as one
// swapped, dropped or added letter, or a difference in case. Words far from every name, such as
// "fast" against the options or "captions.txt" against the caption kinds, give an empty string. So
// does an empty list of names.
TEST(NearestNameTest, ASlipNamesTheWordMeantAndAnythingFartherNothing)
{
    const std::vector<std::string_view> options{"out", "title", "interval", "speed", "size", "captions",
                                                "caption-position"};
    const std::vector<std::string_view> captions{"none", "name", "date"};
    const struct
    {
        std::string_view typed;
        const std::vector<std::string_view>& names;
        std::string meant;
    } cases[] = {
        {"intervall", options, "interval"},
        {"intreval", options, "interval"},
        {"ot", options, "out"},
        {"Title", options, "title"},
        {"caption", options, "captions"},
        {"caption-postion", options, "caption-position"},
        {"names", captions, "name"},
        {"dates", captions, "date"},
        {"nmae", captions, "name"},
        // Too far from every word to be a slip of one.
        {"fast", options, ""},
        {"ab", options, ""},
        {"photos.txt", captions, ""},
        {"captions.txt", captions, ""},
        {"x", captions, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikelyMeant(c.typed, c.names), c.meant) << c.typed;
    EXPECT_EQ(LikelyMeant("anything", {}), "");
}

// Nearest always answers when there are names, however far they are, and among equally near names
// it takes the first: "zzzz" is four edits from both "aaaa" and "bbbb" and yields "aaaa". An empty
// list yields "".
TEST(NearestNameTest, NearestAlwaysNamesOneTheFirstOfEquallyNearOnes)
{
    EXPECT_EQ(Nearest("zzzz", {"aaaa", "bbbb"}), "aaaa");
    EXPECT_EQ(Nearest("Positon", {"FontName", "Position", "X"}), "Position");
    EXPECT_EQ(Nearest("a", {}), "");
}

} // namespace
} // namespace vantro
