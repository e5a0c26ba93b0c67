// The module's own choice of the next track, in every order and loop setting.
#include "presentation/music/MusicPlaylist.h"

#include <gtest/gtest.h>

#include <set>

namespace vantro::test {
namespace {

// Builds a playlist with the given order and loop flags over three tracks unless another list is
// passed.
MusicPlaylist Fresh(bool randomOrder, bool loop, std::vector<std::string> list = {"a", "b", "c"})
{
    MusicPlaylist set;
    set.Playlist = std::move(list);
    set.RandomOrder = randomOrder;
    set.Loop = loop;
    return set;
}

// The tracks chosen by up to `calls` selections, "" where the music ended.
std::vector<std::string> Choices(MusicPlaylist& set, int calls)
{
    // Records CurrentFile after each selection, so an end shows as "".
    std::vector<std::string> chosen;
    for (int i = 0; i < calls; ++i) {
        SelectNext(set);
        chosen.push_back(set.CurrentFile);
    }
    return chosen;
}

TEST(SelectNext, InListOrderEachTrackOnceThenTheEnd)
{
    MusicPlaylist set = Fresh(false, false);
    // The fourth call ends the list and sets Index to -1.
    EXPECT_EQ(Choices(set, 4), (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(set.Index, -1);
}

TEST(SelectNext, InListOrderWithLoopStartsAgainAtTheFirst)
{
    MusicPlaylist set = Fresh(false, true);
    // Seven calls wrap round twice: a, b, c, a, b, c, a.
    EXPECT_EQ(Choices(set, 7), (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
}

TEST(SelectNext, AtRandomWithoutLoopDrawsAsManyTracksAsTheListHolds)
{
    for (int round = 0; round < 50; ++round) {
        MusicPlaylist set = Fresh(true, false);
        const std::vector<std::string> chosen = Choices(set, 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(chosen[i] == "a" || chosen[i] == "b" || chosen[i] == "c") << chosen[i];
        EXPECT_EQ(chosen[3], "");
        // After the end PlayedCount is -1, so a new start counts from scratch.
        EXPECT_EQ(set.PlayedCount, -1) << "the count starts again after the end";
    }
}

TEST(SelectNext, AtRandomWithLoopNeverEndsAndRepeats)
{
    // 300 draws with loop: no end, and more than 50 of each track out of an expected 100.
    MusicPlaylist set = Fresh(true, true);
    std::multiset<std::string> drawn;
    for (const std::string& track : Choices(set, 300))
        drawn.insert(track);
    EXPECT_EQ(drawn.count(""), 0u);
    for (const char* track : {"a", "b", "c"})
        EXPECT_GT(drawn.count(track), 50u) << track;
}

TEST(SelectNext, NoListOrAnEmptyOneChoosesNothing)
{
    for (const bool randomOrder : {false, true}) {
        // No Playlist at all; SelectNext must clear the "old" CurrentFile.
        MusicPlaylist missing;
        missing.RandomOrder = randomOrder;
        missing.CurrentFile = "old";
        SelectNext(missing);
        EXPECT_EQ(missing.CurrentFile, "");

        MusicPlaylist empty = Fresh(randomOrder, true, {});
        SelectNext(empty);
        EXPECT_EQ(empty.CurrentFile, "");
    }
}

} // namespace
} // namespace vantro::test
