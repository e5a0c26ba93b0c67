// A picture list with live folders: where a folder entry points, the order
// the show takes over the whole list, and pictures added while it runs.
#include "live/LivePictures.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <set>
#include <thread>

namespace {

using namespace vantro;
using vantro::test::ScratchFolder;
using vantro::test::WriteBytes;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only .jpg passes, so the .png files written in these tests are left out.
bool IsJpeg(std::string_view name)
{
    return name.ends_with(".jpg");
}

TEST(LiveFolderOf, NamesAFolderOnlyWhereTheEntryNamesOneThatExists)
{
    ScratchFolder folder;
    fs::create_directories(folder / "home/Pictures/a=b");
    fs::create_directories(folder / "saver/rel");
    WriteBytes(folder / "file.jpg", "x");
    const std::string home = folder / "home";
    const std::string base = folder / "saver/";
    struct Case
    {
        std::string entry;
        std::optional<std::string> folder;
    };
    // "~/" is replaced by home, a trailing backslash is taken like a slash, "**" in the entry
    // stands for "=", and a relative entry is resolved against base; a drive path, a file, a
    // missing folder and an empty entry give no folder.
    const std::vector<Case> cases = {
        {"~/Pictures/", folder / "home/Pictures/"},
        {"~/Pictures\\", folder / "home/Pictures/"},
        {"~/Pictures/a**b/", folder / "home/Pictures/a=b/"},
        {folder / "home/", folder / "home/"},
        {"rel/", folder / "saver/rel/"},
        {"C:\\Pictures\\", std::nullopt},
        {folder / "file.jpg/", std::nullopt},
        {folder / "file.jpg", std::nullopt},
        {folder / "missing/", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveFolderOf(c.entry, home, base), c.folder) << c.entry;
}

class LivePicturesTest : public testing::Test
{
protected:
    LivePictures::FolderOf Folders() const
    {
        // The scratch folder is the home, so "~/photos/" names photos inside it; base is empty.
        return [this](const std::string& entry) { return LiveFolderOf(entry, folder / "", ""); };
    }

    // Waits for the first walk to end.
    static void WaitForWalk(const LivePictures& pictures)
    {
        // Polls up to 500 times at 10 ms, about five seconds.
        for (int i = 0; i < 500 && !pictures.FirstWalkEnded(); ++i)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(pictures.FirstWalkEnded());
    }

    static std::vector<std::string> Take(LivePictures& pictures, int count, Sequence sequence,
                                         const std::function<int(int)>& draw)
    {
        std::vector<std::string> taken;
        for (int i = 0; i < count; ++i)
            taken.push_back(fs::path(pictures.Next(sequence, draw).value_or(LivePicture{"(none)"}).path)
                                .filename()
                                .string());
        return taken;
    }

    ScratchFolder folder;
};

TEST_F(LivePicturesTest, InOrderShowsFileEntriesAndFolderPicturesInListOrderThenStartsAgain)
{
    fs::create_directories(folder / "photos/2024");
    for (const char* name : {"photos/b.jpg", "photos/2024/a.jpg", "photos/c.png"})
        WriteBytes(folder / name, "x");
    // File entries are shown without being read, so first.jpg and last.jpg need not exist.
    LivePictures pictures({"first.jpg", "~/photos/", "last.jpg"}, Folders(), IsJpeg);
    WaitForWalk(pictures);
    const auto never = [](int) { return 0; };
    // The folder gives 2024/a.jpg before b.jpg because '2' < 'b', c.png is filtered out, and after
    // last.jpg the show starts again at first.jpg.
    EXPECT_EQ(Take(pictures, 5, Sequence::InOrder, never),
              (std::vector<std::string>{"first.jpg", "a.jpg", "b.jpg", "last.jpg", "first.jpg"}));
}

// Intelligent random: every picture once per pass, in an order drawn anew;
// shuffle: any picture each time, never the same twice running.
TEST_F(LivePicturesTest, RandomOrdersDrawOverEveryPictureFound)
{
    fs::create_directories(folder / "photos");
    for (int i = 0; i < 20; ++i)
        WriteBytes(folder / ("photos/p" + std::to_string(10 + i) + ".jpg"), "x");
    LivePictures pictures({"~/photos/"}, Folders(), IsJpeg);
    WaitForWalk(pictures);
    // A fixed seed makes the draws the same on every run; draw(n) returns a value from 0 to n-1.
    std::srand(7);
    const auto draw = [](int n) { return std::rand() % n; };
    std::vector<std::vector<std::string>> passes;
    for (int pass = 0; pass < 3; ++pass) {
        passes.push_back(Take(pictures, 20, Sequence::IntelligentRandom, draw));
        // Twenty distinct names in twenty takes means each picture came exactly once in the pass.
        EXPECT_EQ(std::set<std::string>(passes.back().begin(), passes.back().end()).size(), 20u) << pass;
    }
    EXPECT_NE(passes[0], passes[1]);
    EXPECT_NE(passes[1], passes[2]);
    const std::vector<std::string> shuffled = Take(pictures, 200, Sequence::Shuffle, draw);
    // No two neighbours are equal, and all twenty pictures still appear over 200 takes.
    EXPECT_EQ(std::adjacent_find(shuffled.begin(), shuffled.end()), shuffled.end());
    EXPECT_EQ(std::set<std::string>(shuffled.begin(), shuffled.end()).size(), 20u);
}

// The show starts with the first picture found, while the walk goes on.
TEST_F(LivePicturesTest, TheFirstPictureComesBeforeTheWalkEnds)
{
    fs::create_directories(folder / "photos");
    for (const char* name : {"photos/a.jpg", "photos/b/c.jpg"}) {
        fs::create_directories(fs::path(folder / name).parent_path());
        WriteBytes(folder / name, "x");
    }
    // The filter runs on the walk's thread and counts its calls; the second call blocks on the
    // latch.
    std::latch release(1);
    std::atomic<int> asked{0};
    LivePictures pictures({"~/photos/"}, Folders(), [&](std::string_view name) {
        // The walk is held on the second picture until the test has seen the first.
        if (++asked == 2)
            release.wait();
        return IsJpeg(name);
    });
    std::optional<LivePicture> first;
    for (int i = 0; i < 500 && !first; ++i) {
        first = pictures.Next(Sequence::InOrder, [](int) { return 0; });
        std::this_thread::sleep_for(5ms);
    }
    // The walk is still held at the latch, so the picture arrived before the first walk ended.
    EXPECT_FALSE(pictures.FirstWalkEnded());
    // The latch is released before the ASSERT, so a failing test does not return with the walk
    // thread still blocked.
    release.count_down();
    ASSERT_TRUE(first);
    EXPECT_EQ(fs::path(first->path).filename(), "a.jpg");
    EXPECT_TRUE(first->walked);
}

// A picture added to the folder is shown on a later pass; one removed is no
// longer given once the folder was walked again.
TEST_F(LivePicturesTest, PicturesAddedOrRemovedShowFromALaterPass)
{
    fs::create_directories(folder / "photos");
    WriteBytes(folder / "photos/a.jpg", "x");
    WriteBytes(folder / "photos/b.jpg", "x");
    // The fourth argument walks the folder again every 20 ms.
    LivePictures pictures({"~/photos/"}, Folders(), IsJpeg, 20ms);
    WaitForWalk(pictures);
    const auto never = [](int) { return 0; };
    EXPECT_EQ(Take(pictures, 2, Sequence::InOrder, never), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    WriteBytes(folder / "photos/ab.jpg", "x");
    fs::remove(folder / "photos/b.jpg");
    std::this_thread::sleep_for(200ms); // walked again meanwhile
    // ab.jpg sorts after a.jpg because '.' < 'b', and b.jpg no longer appears once the folder has
    // been walked again.
    EXPECT_EQ(Take(pictures, 4, Sequence::InOrder, never), (std::vector<std::string>{"a.jpg", "ab.jpg", "a.jpg", "ab.jpg"}));
}

} // namespace
