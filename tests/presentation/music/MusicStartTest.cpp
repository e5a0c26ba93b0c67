// The saver's start of the music and the module's play rules, with players
// that play nothing: which tracks start, in which order, through which player.
#include "FakeMusicPlayers.h"

#include "package/RunContext.h"
#include "presentation/music/MusicStart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vantro::test {
namespace {

using Tracks = std::vector<std::string>;

class MusicStart : public testing::Test
{
protected:
    // Gives the context a fresh settings record, no package and no track, and makes the work
    // folder and the sample folder beside the saver; the tests that loop over cases call it again
    // on each pass.
    void SetUp() override
    {
        context.settings = SettingsRecord{};
        context.musicIndex = -1;
        context.packageFound = false;
        context.workFolder = folder.path().toStdString() + "/work/";
        context.exeFolder = folder.path().toStdString() + "/saver/";
        context.builderFolder.clear();
        context.systemFolder.clear();
        QDir().mkpath(QString::fromStdString(context.workFolder));
        QDir().mkpath(QString::fromStdString(context.exeFolder + "sample"));
    }

    // A track the package has already put into the work folder.
    void Packaged(const std::string& name)
    {
        // Only a packaged track sets packageFound; the test of unwanted music sets it itself when
        // nothing is listed.
        context.packageFound = true;
        Touch(context.workFolder + name);
        context.settings.Music.push_back(name);
    }

    // A track beside the saver, as its settings file lists it.
    void Beside(const std::string& name)
    {
        Touch(context.exeFolder + "sample/" + name);
        context.settings.Music.push_back(name);
    }

    // Opening write-only creates an empty file; a failed ASSERT in this void helper returns only
    // from the helper, not from the test.
    static void Touch(const std::string& path)
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The tracks as played, without their folders.
    Tracks Played() const
    {
        Tracks names;
        for (const std::string& entry : players.played) {
            const std::size_t space = entry.find(' ');
            // Keeps the player word and its space and drops everything up to the last '/': "mpeg
            // /tmp/x/work/one.mp3" becomes "mpeg one.mp3".
            names.push_back(entry.substr(0, space + 1) + entry.substr(entry.find_last_of('/') + 1));
        }
        return names;
    }

    RunContext context;
    QTemporaryDir folder;
    FakeMusicPlayers players;
    // Made from the fake players' makers, so the counters on players track what this module does.
    MusicModule music{players.Makers()};
};

// From -1 the first index is 0; from the last index the result is -1 without loop and 0 with it.
TEST(NextMusicIndex, InListOrder)
{
    struct Case
    {
        std::int32_t current, count;
        bool loop;
        std::int32_t next;
    };
    for (const Case& c :
         {Case{-1, 3, false, 0}, Case{0, 3, false, 1}, Case{2, 3, false, -1}, Case{2, 3, true, 0},
          Case{-1, 1, false, 0}, Case{0, 1, false, -1}, Case{0, 1, true, 0}})
        EXPECT_EQ(NextMusicIndex(c.current, c.count, false, c.loop), c.next)
            << c.current << " of " << c.count << (c.loop ? " with loop" : "");
}

// 300 draws over 3 tracks give about 100 each; more than 50 for every track, and no end, in both
// loop settings.
TEST(NextMusicIndex, AtRandomDrawsForEverWithRepeatsWhateverTheLoop)
{
    for (const bool loop : {false, true}) {
        std::vector<int> drawn(3);
        std::int32_t index = -1;
        for (int i = 0; i < 300; ++i) {
            index = NextMusicIndex(index, 3, true, loop);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, 3);
            ++drawn[std::size_t(index)];
        }
        for (const int count : drawn)
            EXPECT_GT(count, 50);
    }
}

// LoopMusic is set off here because the next test, which sets nothing, expects the music to loop.
TEST_F(MusicStart, WithAPackageEachTrackOnceInOrderThenSilence)
{
    context.settings.LoopMusic = false;
    Packaged("one.mp3");
    Packaged("two.wav");
    Packaged("three.MP3");
    StartMusic(context, music);
    // One end per track; the third end finds no next track.
    for (int end = 0; end < 3; ++end)
        players.EndTrack();
    // The extension picks the player, in either case of letters.
    EXPECT_EQ(Played(), (Tracks{"mpeg one.mp3", "media two.wav", "mpeg three.MP3"}));
    // With a package the position is kept in context.musicIndex, -1 once the list is done.
    EXPECT_EQ(context.musicIndex, -1);
    EXPECT_FALSE(music.HasMpegPlayer());
    EXPECT_EQ(players.livePlayers, 0) << "every end frees the player that played";
}

TEST_F(MusicStart, WithAPackageAndLoopStartsAgainAtTheFirstTrack)
{
    Packaged("one.mp3");
    Packaged("two.ogg");
    StartMusic(context, music);
    for (int end = 0; end < 4; ++end)
        players.EndTrack();
    // Four ends give five plays, wrapping twice to one.mp3.
    EXPECT_EQ(Played(),
              (Tracks{"mpeg one.mp3", "media two.ogg", "mpeg one.mp3", "media two.ogg", "mpeg one.mp3"}));
}

TEST_F(MusicStart, WithAPackageAtRandomTheMusicNeverEnds)
{
    context.settings.RandomMusic = true;
    context.settings.LoopMusic = false;
    Packaged("one.mp3");
    Packaged("two.mp3");
    StartMusic(context, music);
    // Forty ends give 41 plays: at random with a package the music goes on even without loop.
    for (int end = 0; end < 40; ++end)
        players.EndTrack();
    const Tracks played = Played();
    ASSERT_EQ(played.size(), 41u);
    EXPECT_GT(std::count(played.begin(), played.end(), "mpeg one.mp3"), 5);
    EXPECT_GT(std::count(played.begin(), played.end(), "mpeg two.mp3"), 5);
}

TEST_F(MusicStart, WithAPackageATrackThatCannotBeFoundEndsTheMusic)
{
    context.settings.LoopMusic = true;
    Packaged("one.mp3");
    // Listed in the settings with no file behind it.
    context.settings.Music.push_back("gone.mp3");
    Packaged("three.mp3");
    StartMusic(context, music);
    players.EndTrack();
    EXPECT_EQ(Played(), (Tracks{"mpeg one.mp3"}));
    // Nothing was played after one.mp3, and the index rests on the missing track.
    EXPECT_EQ(context.musicIndex, 1);
    EXPECT_EQ(players.livePlayers, 0);
}

// Without a package the module's own playlist holds full paths, and only those of files that
// exist.
TEST_F(MusicStart, WithoutAPackageTheModuleChoosesAndMissingTracksAreDropped)
{
    context.settings.LoopMusic = false;
    Beside("one.mp3");
    context.settings.Music.push_back("gone.wav");
    Beside("two.wav");
    Beside("three.mp3");
    StartMusic(context, music);
    ASSERT_TRUE(music.MusicSet().Playlist);
    const Tracks& listed = *music.MusicSet().Playlist;
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1], context.exeFolder + "sample/two.wav") << "the module gets the files";
    EXPECT_EQ(context.settings.Music, (Tracks{"one.mp3", "gone.wav", "two.wav", "three.mp3"}))
        << "the settings keep the list as written";

    for (int end = 0; end < 3; ++end)
        players.EndTrack();
    EXPECT_EQ(Played(), (Tracks{"mpeg one.mp3", "media two.wav", "mpeg three.mp3"}));
    // Two MP3 tracks, yet only one MPEG player is made.
    EXPECT_EQ(players.mpegPlayersMade, 1) << "the module keeps its players between tracks";
    EXPECT_EQ(music.MusicSet().CurrentFile, "");
}

// Five ends but three plays: at random without loop, as many draws as the list holds.
TEST_F(MusicStart, WithoutAPackageAtRandomWithoutLoopAsManyTracksAsTheList)
{
    context.settings.RandomMusic = true;
    context.settings.LoopMusic = false;
    Beside("one.mp3");
    Beside("two.mp3");
    Beside("three.mp3");
    StartMusic(context, music);
    for (int end = 0; end < 5; ++end)
        players.EndTrack();
    EXPECT_EQ(players.played.size(), 3u);
}

TEST_F(MusicStart, OneEndOfAMediaPlayerTrackAdvancesTheMusicOnceInBothRegimes)
{
    for (const bool package : {false, true}) {
        // Each pass resets the context and uses fresh players and a fresh module, so nothing
        // counted in one regime reaches the other.
        SetUp();
        FakeMusicPlayers fresh;
        MusicModule module(fresh.Makers());
        context.settings.LoopMusic = false;
        for (const char* track : {"one.wav", "two.ogg", "three.wav"})
            package ? Packaged(track) : Beside(track);
        StartMusic(context, module);
        fresh.EndTrack();
        ASSERT_EQ(fresh.played.size(), 2u) << (package ? "with" : "without") << " a package";
        EXPECT_TRUE(fresh.played[1].starts_with("media ") && fresh.played[1].ends_with("/two.ogg"))
            << fresh.played[1];
        // The media player playing two.ogg is still alive.
        EXPECT_EQ(fresh.livePlayers, 1);
    }
}

TEST_F(MusicStart, AMediaPlayerTrackThatCannotBePlayedEndsTheMusic)
{
    for (const bool package : {false, true}) {
        SetUp();
        FakeMusicPlayers fresh;
        MusicModule module(fresh.Makers());
        fresh.unplayable = {"bad.wav"};
        for (const char* track : {"one.wav", "bad.wav", "three.wav"})
            package ? Packaged(track) : Beside(track);
        StartMusic(context, module);
        // The second end tests that nothing starts after the bad track.
        fresh.EndTrack();
        fresh.EndTrack();
        ASSERT_EQ(fresh.played.size(), 1u) << (package ? "with" : "without") << " a package";
        EXPECT_TRUE(fresh.played[0].ends_with("/one.wav")) << fresh.played[0];
        // The stop position is kept in the context with a package and in the module without one.
        EXPECT_EQ(package ? context.musicIndex : module.MusicSet().Index, 1) << "it stopped at the bad track";
    }
}

TEST_F(MusicStart, TheMp3ChoiceAndTheExtensionPickThePlayer)
{
    struct Case
    {
        const char* file;
        bool throughMediaPlayer;
        const char* player;
    };
    // The extension is matched without case and only the last one counts; a bare "mp3" has no
    // extension, and non-MP3 files go to the media player whatever the setting.
    for (const Case& c :
         {Case{"a.mp3", false, "mpeg"}, Case{"b.MP3", false, "mpeg"}, Case{"c.Mp3", false, "mpeg"},
          Case{"d.mp3", true, "media"}, Case{"e.wav", false, "media"}, Case{"f.mp3.wav", false, "media"},
          Case{"mp3", false, "media"}, Case{"g.flac", true, "media"}}) {
        FakeMusicPlayers fresh;
        MusicModule module(fresh.Makers());
        module.Mp3ThroughMediaPlayer = c.throughMediaPlayer;
        const std::string path = context.exeFolder + c.file;
        Touch(path);
        module.PlayFile(path);
        ASSERT_EQ(fresh.played.size(), 1u) << c.file;
        EXPECT_EQ(fresh.played[0], std::string(c.player) + " " + path);
        if (c.throughMediaPlayer) {
            // With MP3 sent to the media player, no MPEG player is ever made.
            EXPECT_EQ(fresh.mpegPlayersMade, 0) << "the decoder library is never loaded";
        }
    }
}

TEST_F(MusicStart, TheSettingHandsMp3FilesToTheMediaPlayer)
{
    for (const bool mediaPlayerMp3 : {false, true}) {
        SetUp();
        FakeMusicPlayers fresh;
        MusicModule module(fresh.Makers());
        context.settings.MediaPlayerMp3 = mediaPlayerMp3;
        Beside("one.mp3");
        StartMusic(context, module);
        // StartMusic copies MediaPlayerMp3 onto the module.
        EXPECT_EQ(module.Mp3ThroughMediaPlayer, mediaPlayerMp3);
        ASSERT_EQ(fresh.played.size(), 1u);
        EXPECT_EQ(fresh.played[0].substr(0, fresh.played[0].find(' ')), mediaPlayerMp3 ? "media" : "mpeg");
    }
}

TEST_F(MusicStart, NoMusicWantedOrNoneListedMakesNoPlayer)
{
    struct Case
    {
        bool playMusic;
        bool listed;
        bool package;
    };
    for (const Case& c : {Case{false, true, false}, Case{false, true, true}, Case{true, false, false},
                          Case{true, false, true}}) {
        SetUp();
        context.settings.PlayMusic = c.playMusic;
        if (c.listed)
            c.package ? Packaged("one.mp3") : Beside("one.mp3");
        // Set after the track is listed, so the package case without a listed track still counts
        // as packaged.
        context.packageFound = c.package;
        StartMusic(context, music);
        // Neither kind of player may be made in any case.
        EXPECT_EQ(players.mpegPlayersMade + players.mediaPlayersMade, 0)
            << c.playMusic << c.listed << c.package;
    }
}

TEST_F(MusicStart, ADecoderThatDoesNotLoadLeavesTheTrackSilentAndTheMusicStopped)
{
    // The MPEG player is made once, its library fails and nothing plays; a later stop must not
    // throw.
    players.failLibraryLoad = true;
    Packaged("one.mp3");
    Packaged("two.mp3");
    StartMusic(context, music);
    EXPECT_TRUE(players.played.empty());
    EXPECT_EQ(players.mpegPlayersMade, 1);
    EXPECT_NO_THROW(music.StopMusic(true));
}

TEST_F(MusicStart, StopMusicFreesBothPlayers)
{
    Beside("one.mp3");
    Beside("two.wav");
    StartMusic(context, music);
    players.EndTrack();
    // After one end both the MPEG player kept from one.mp3 and the media player playing two.wav
    // are alive.
    ASSERT_EQ(players.livePlayers, 2);
    music.StopMusic(true);
    EXPECT_EQ(players.livePlayers, 0);
    EXPECT_EQ(music.MusicSet().CurrentFile, "");
}

} // namespace
} // namespace vantro::test
