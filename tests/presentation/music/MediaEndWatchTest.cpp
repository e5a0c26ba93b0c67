// The media player's end watch over a player state that the test sets, the
// test's looks standing in for the timer's.
#include "presentation/music/MediaEndWatch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <limits>
#include <memory>

namespace vantro::test {
namespace {

// A track of unknown length; the 60000 ms case shows that such a track never ends by its position.
constexpr std::int64_t kUnknownLength = std::numeric_limits<std::int64_t>::max();

class MediaEndWatchTest : public testing::Test
{
protected:
    std::unique_ptr<MediaEndWatch> MakeWatch()
    {
        // The watch reads `state` through this lambda at each look, so tests change it between
        // looks; each end raised adds one to `ends`.
        return std::make_unique<MediaEndWatch>([this] { return state; }, [this] { ++ends; });
    }

    // Runs what the event loop holds, where the end is raised.
    static void Deliver() { QCoreApplication::processEvents(); }

    // The fields are mode, position, length and failed: playing, at 0 of 1000 ms, not failed.
    MediaTrackState state{MediaPlayerMode::Playing, 0, 1000, false};
    int ends = 0;
    // Declared last, so it is built after the `state` and `ends` that its lambdas read, and freed
    // before them.
    std::unique_ptr<MediaEndWatch> watch = MakeWatch();
};

TEST_F(MediaEndWatchTest, AStoppedTrackOrOneAtItsLastMillisecondHasEnded)
{
    struct Case
    {
        MediaPlayerMode mode;
        std::int64_t position, length;
        bool ended;
    };
    // A playing track has ended from its last millisecond on: 999 of 1000 ends, 998 does not. A
    // stopped track has ended wherever it stands.
    for (const Case& c :
         {Case{MediaPlayerMode::Playing, 0, 1000, false}, Case{MediaPlayerMode::Playing, 998, 1000, false},
          Case{MediaPlayerMode::Playing, 999, 1000, true}, Case{MediaPlayerMode::Playing, 1500, 1000, true},
          Case{MediaPlayerMode::Playing, 60000, kUnknownLength, false},
          Case{MediaPlayerMode::Stopped, 10, 1000, true},
          Case{MediaPlayerMode::Stopped, 0, kUnknownLength, true}}) {
        ends = 0;
        state = {c.mode, c.position, c.length, false};
        watch->Start();
        watch->Look();
        EXPECT_EQ(ends, 0) << "never raised from inside the look";
        Deliver();
        EXPECT_EQ(ends, c.ended ? 1 : 0) << c.position << " of " << c.length;
        // Once it has raised an end, the watch stops watching; until then it goes on.
        EXPECT_EQ(watch->IsWatching(), !c.ended);
        watch->Stop();
    }
}

TEST_F(MediaEndWatchTest, AnEndIsRaisedOnceHoweverOftenItIsSeen)
{
    watch->Start();
    state.mode = MediaPlayerMode::Stopped;
    watch->Look();
    watch->Look();
    Deliver();
    watch->Look();
    Deliver();
    EXPECT_EQ(ends, 1);
}

TEST_F(MediaEndWatchTest, AFailedTrackIsWatchedNoMoreAndNeverEnds)
{
    for (const MediaPlayerMode mode : {MediaPlayerMode::Playing, MediaPlayerMode::Stopped}) {
        watch->Start();
        // The failed flag stops the watch, so the later stopped-at-end state raises nothing.
        state = {mode, 0, 1000, true};
        watch->Look();
        EXPECT_FALSE(watch->IsWatching());
        state = {MediaPlayerMode::Stopped, 1000, 1000, false};
        watch->Look();
        Deliver();
        EXPECT_EQ(ends, 0);
    }
}

TEST_F(MediaEndWatchTest, AStopANewTrackOrFreeingTakesBackAnEndOnItsWay)
{
    // Each of these is done after an end has been seen but before the event loop delivers it.
    const std::function<void()> takeBack[] = {[this] { watch->Stop(); }, [this] { watch->Start(); },
                                              [this] { watch.reset(); }};
    for (const std::function<void()>& after : takeBack) {
        // A fresh watch each round, since the third way leaves the pointer empty.
        watch = MakeWatch();
        watch->Start();
        state.mode = MediaPlayerMode::Stopped;
        watch->Look();
        after();
        Deliver();
        EXPECT_EQ(ends, 0);
    }
}

TEST_F(MediaEndWatchTest, TheEndMayFreeTheWatch)
{
    // The end callback frees the watch that raised it.
    watch = std::make_unique<MediaEndWatch>([this] { return state; },
                                            [this] {
                                                ++ends;
                                                watch.reset();
                                            });
    watch->Start();
    state.mode = MediaPlayerMode::Stopped;
    watch->Look();
    Deliver();
    EXPECT_EQ(ends, 1);
    // The watch was freed from inside its own end, and the end was still counted once.
    EXPECT_FALSE(watch);
}

} // namespace
} // namespace vantro::test
