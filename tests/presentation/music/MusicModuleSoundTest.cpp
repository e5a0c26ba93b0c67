// The music module with the real players: what a listener hears.
#include "SoundServer.h"

#include "presentation/music/MusicModule.h"
#include "support/HeardTones.h"
#include "support/ToneFiles.h"

namespace vantro::test {
namespace {

using namespace std::chrono_literals;

// Every HeardTones and SilentFrom call here must be given the rate the session records at, or
// times and frequencies come out scaled.
constexpr int kRate = PulseSession::kRecordRate;

class MusicModuleSound : public SoundTest
{
protected:
    // Turns tone file names into full paths inside the test's temporary folder, the form
    // SetPlaylist takes.
    std::vector<std::string> Tracks(const QStringList& names) const
    {
        std::vector<std::string> paths;
        for (const QString& name : names)
            paths.push_back(File(name).toStdString());
        return paths;
    }

    // Built with the real players, so each test hears actual decoding and output through the
    // shared sound server.
    MusicModule music{RealMusicPlayers()};
};

TEST_F(MusicModuleSound, TracksThroughBothPlayersFollowEachOtherInOrderThenSilence)
{
    ASSERT_TRUE(MakeTone(File("first.mp3"), 880, 1.0));
    ASSERT_TRUE(MakeTone(File("second.wav"), 440, 1.0));
    // The upper-case extension and the extra arguments to MakeTone make the third file differ from
    // the first two, yet it must still reach a player.
    ASSERT_TRUE(MakeTone(File("third.MP3"), 660, 1.0, 22050, 1));
    ASSERT_TRUE(SoundServer().StartRecording());
    // With the last flag false the list plays once; the looping tests pass true there.
    music.SetPlaylist(Tracks({"first.mp3", "second.wav", "third.MP3"}), false, false);
    music.PlayNext();
    // Index returns to -1 only once the list has run out; the 20 s limit turns a hang into a
    // failure rather than a stuck test.
    ASSERT_TRUE(WaitFor([&] { return music.MusicSet().Index == -1; }, 20s)) << "the list never ended";
    // One more second of recording, so a track wrongly started after the end would still be heard.
    Pump(1s);
    const std::vector<std::int16_t> heard = SoundServer().StopRecording();
    const std::vector<HeardTone> tones = HeardTones(heard, kRate);
    RecordProperty("heard", Describe(tones));
    ASSERT_EQ(tones.size(), 3u) << Describe(tones);
    const double expected[] = {880, 440, 660};
    // Within 2% of each file's frequency, e.g. 880 ± 17.6 Hz.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(tones[i].frequency, expected[i], expected[i] * 0.02) << Describe(tones);
    // Each track follows the end of the one before, after at most two of
    // the players' end watches.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LT(tones[i].start - tones[i - 1].end, 3.5) << Describe(tones);
    // Nothing may be heard from 0.2 s after the last tone until the recording stops.
    EXPECT_TRUE(SilentFrom(heard, kRate, tones.back().end + 0.2)) << Describe(tones);
}

// An MP3 track that follows another, or comes round again in a loop, starts
// as soon as the one before has been heard to its end: no pause between them
// beyond what the files themselves hold.
TEST_F(MusicModuleSound, LoopedTracksFollowEachOtherWithoutAPause)
{
    ASSERT_TRUE(MakeTone(File("high.mp3"), 880, 1.0));
    ASSERT_TRUE(MakeTone(File("low.mp3"), 440, 1.0));
    ASSERT_TRUE(SoundServer().StartRecording());
    music.SetPlaylist(Tracks({"high.mp3", "low.mp3"}), false, true);
    music.PlayNext();
    // Waiting for index 1 and then 0 proves the list wrapped round once.
    ASSERT_TRUE(WaitFor([&] { return music.MusicSet().Index == 1; }, 20s));
    ASSERT_TRUE(WaitFor([&] { return music.MusicSet().Index == 0; }, 20s)) << "the loop never came round";
    // Half a second into the repeated first track, so its start is recorded before the stop.
    Pump(500ms);
    music.StopMusic(true);
    const std::vector<HeardTone> tones = HeardTones(SoundServer().StopRecording(), kRate);
    RecordProperty("heard", Describe(tones));
    // At least high, low, high; the stop may add a cut-off fourth tone.
    ASSERT_GE(tones.size(), 3u) << Describe(tones);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(tones[i].frequency, i % 2 == 0 ? 880 : 440, 18) << Describe(tones);
    // The gap allowed here is 0.5 s, against 3.5 s in the test above.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_LT(tones[i].start - tones[i - 1].end, 0.5) << Describe(tones);
}

TEST_F(MusicModuleSound, StoppingDuringATrackSilencesItAndNothingFollows)
{
    // One pass with an MP3 first track and one with a WAV, so stopping is heard through both
    // players.
    for (const bool mp3 : {true, false}) {
        const QString first = mp3 ? "long.mp3" : "long.wav";
        ASSERT_TRUE(MakeTone(File(first), 440, 3.0));
        ASSERT_TRUE(MakeTone(File("next.mp3"), 880, 1.0));
        ASSERT_TRUE(SoundServer().StartRecording());
        music.SetPlaylist(Tracks({first, "next.mp3"}), false, true);
        music.PlayNext();
        // Halfway through the 3 s tone.
        Pump(1500ms);
        // Taken on the recording's own clock, the same one SilentFrom measures from.
        const double stoppedAt = SoundServer().RecordedSeconds();
        music.StopMusic(true);
        // After the stop the module holds neither player.
        EXPECT_FALSE(music.HasMpegPlayer() || music.HasMediaPlayer());
        Pump(4s);
        const std::vector<std::int16_t> heard = SoundServer().StopRecording();
        const std::vector<HeardTone> tones = HeardTones(heard, kRate);
        RecordProperty(mp3 ? "heard_mp3" : "heard_wav", Describe(tones));
        // Exactly one tone, the cut-short 440 Hz one; next.mp3 must never be heard.
        ASSERT_EQ(tones.size(), 1u) << first.toStdString() << ": " << Describe(tones);
        EXPECT_NEAR(tones[0].frequency, 440, 9);
        EXPECT_TRUE(SilentFrom(heard, kRate, stoppedAt + 0.3))
            << "stopped at " << stoppedAt << ": " << Describe(tones);
    }
}

TEST_F(MusicModuleSound, AnUnplayableTrackStopsTheMusicWithoutAHang)
{
    struct Case
    {
        const char* bad;
        bool mediaPlayerMp3;
    };
    // Files named notes hold 4000 bytes of 'x' and files named empty hold nothing; only the second
    // case sends the MP3 through the media player.
    for (const Case& c : {Case{"notes.mp3", false}, Case{"notes.mp3", true}, Case{"notes.wav", false},
                          Case{"empty.mp3", false}, Case{"empty.ogg", false}}) {
        QFile file(File(c.bad));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (QString(c.bad).startsWith("notes"))
            file.write(QByteArray(4000, 'x'));
        file.close();
        ASSERT_TRUE(MakeTone(File("after.wav"), 440, 0.5));
        // The setting stays on the shared module, so every case sets it afresh.
        music.Mp3ThroughMediaPlayer = c.mediaPlayerMp3;
        ASSERT_TRUE(SoundServer().StartRecording());
        music.SetPlaylist(Tracks({c.bad, "after.wav"}), false, false);
        music.PlayNext();
        Pump(3s);
        const std::vector<HeardTone> tones = HeardTones(SoundServer().StopRecording(), kRate);
        // No tone at all means the bad track stopped the music instead of skipping on to
        // after.wav.
        EXPECT_TRUE(tones.empty()) << c.bad << ": " << Describe(tones);
        // Stopping between cases leaves the module idle for the next one.
        music.StopMusic(true);
    }
}

} // namespace
} // namespace vantro::test
