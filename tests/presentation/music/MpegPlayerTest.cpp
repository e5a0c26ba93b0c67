// The MPEG player with the real decoder, heard through a private sound server.
#include "SoundServer.h"

#include "presentation/music/MpegPlayer.h"
#include "support/HeardTones.h"
#include "support/ToneFiles.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>

#include <random>

namespace vantro::test {
namespace {

using namespace std::chrono_literals;

// The rate of the server's recording, which HeardTones needs to find pitch and timing.
constexpr int kRate = PulseSession::kRecordRate;

class MpegPlayerTest : public SoundTest
{
protected:
    // A player whose end of track counts into ends.
    std::unique_ptr<MpegPlayer> MakePlayer(const std::string& library = {})
    {
        // The other tests leave the library path empty to play with the real decoder.
        MpegPlayerSettings settings;
        settings.PathToDLL = library;
        return std::make_unique<MpegPlayer>(settings, [this] { ++ends; });
    }

    // Plays the file to its end; false when no end came in time.
    bool PlayToEnd(const QString& path, std::chrono::milliseconds timeout = 10s)
    {
        // Only an end after this point counts, so one left over from an earlier player is ignored.
        const int before = ends;
        std::unique_ptr<MpegPlayer> player = MakePlayer();
        player->Play(path.toStdString());
        // The end must have come and the player must no longer report playing; the player is freed
        // on return.
        return WaitFor([&] { return ends > before; }, timeout) && !player->IsPlaying();
    }

    int ends = 0;
};

TEST_F(MpegPlayerTest, RealFilesPlayAtTheirOwnPitchAndEnd)
{
    struct Case
    {
        const char* name;
        int rate;
        int channels;
        double frequency;
        QStringList encoding;
        bool tags;
    };
    // Each case varies the rate, channels and pitch. The encoding list is extra encoder arguments
    // passed unchanged through MakeTone, and two of the cases also get ID3 tags.
    const std::vector<Case> cases = {
        {"mono-22k.mp3", 22050, 1, 440, {}, false},
        {"stereo-44k-vbr-tagged.mp3", 44100, 2, 660, {"-C", "-4.2"}, true},
        {"stereo-48k.mp3", 48000, 2, 880, {"-C", "128"}, false},
        {"mono-32k-vbr.mp3", 32000, 1, 550, {"-C", "-2.5"}, true},
    };
    ASSERT_TRUE(SoundServer().StartRecording());
    for (const Case& c : cases) {
        ASSERT_TRUE(MakeTone(File(c.name), c.frequency, 1.0, c.rate, c.channels, c.encoding)) << c.name;
        if (c.tags) {
            ASSERT_TRUE(AddId3Tags(File(c.name)));
        }
        EXPECT_TRUE(PlayToEnd(File(c.name))) << c.name << " never ended";
    }
    std::vector<std::pair<std::string, double>> played;
    for (const Case& c : cases)
        played.emplace_back(c.name, c.frequency);
    ExpectOneSecondTonesInOrder(played);
}

TEST_F(MpegPlayerTest, ALibraryThatDoesNotLoadIsTheNamedError)
{
    // A file with the library's name but holding text, and a path that does not exist, must give
    // the same message.
    QFile notALibrary(File("libmpg123.so.0"));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();
    for (const QString& library : {File("libmpg123.so.0"), File("missing.so")}) {
        std::unique_ptr<MpegPlayer> player = MakePlayer(library.toStdString());
        // A second track fails the same way.
        for (int track = 0; track < 2; ++track) {
            try {
                player->Play(File("tone.mp3").toStdString());
                ADD_FAILURE() << "loaded " << library.toStdString();
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "Can't load MPEG library");
            }
            EXPECT_FALSE(player->IsPlaying());
        }
    }
}

TEST_F(MpegPlayerTest, FilesWithoutSoundFailToOpenAndLeaveNoThread)
{
    QFile(File("empty.mp3")).open(QIODevice::WriteOnly);
    QFile text(File("notes.mp3"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    for (int i = 0; i < 200; ++i)
        text.write("These are notes about music, not music.\n");
    text.close();
    QMediaDevices::defaultAudioOutput(); // the sound system's own threads
    // Counted after the sound system is up, so its threads are not taken as left behind by a
    // player.
    const int threads = ThreadCount();
    for (const QString& path : {File("empty.mp3"), File("notes.mp3"), File("missing.mp3")}) {
        std::unique_ptr<MpegPlayer> player = MakePlayer();
        EXPECT_THROW(player->Play(path.toStdString()), std::exception) << path.toStdString();
        EXPECT_FALSE(player->IsPlaying());
    }
    EXPECT_EQ(ThreadCount(), threads);
}

TEST_F(MpegPlayerTest, DamagedFilesPlayWhatTheyHoldAndEnd)
{
    ASSERT_TRUE(MakeTone(File("cut.mp3"), 440, 2.0));
    ASSERT_TRUE(Truncate(File("cut.mp3"), 0.5));
    ASSERT_TRUE(MakeTone(File("garbled.mp3"), 660, 2.0));
    QFile garbled(File("garbled.mp3"));
    ASSERT_TRUE(garbled.open(QIODevice::ReadWrite));
    QByteArray bytes = garbled.readAll();
    // A fixed seed garbles the same bytes on every run, from one third to one half of the file.
    std::mt19937 noise(7);
    for (qsizetype i = bytes.size() / 3; i < bytes.size() / 2; ++i)
        bytes[i] = char(noise());
    garbled.seek(0);
    garbled.write(bytes);
    garbled.close();

    ASSERT_TRUE(SoundServer().StartRecording());
    EXPECT_TRUE(PlayToEnd(File("cut.mp3")));
    EXPECT_TRUE(PlayToEnd(File("garbled.mp3")));
    const std::vector<HeardTone> tones = HeardTones(SoundServer().StopRecording(), kRate);
    RecordProperty("heard", Describe(tones));
    ASSERT_GE(tones.size(), 2u) << Describe(tones);
    EXPECT_NEAR(tones.front().frequency, 440, 9);
    // cut.mp3 is 2 s cut to 0.5, so about 1.0 s of 440 Hz is expected, within 0.2 s.
    EXPECT_NEAR(tones.front().end - tones.front().start, 1.0, 0.2) << Describe(tones);
    // The garbled stretch is skipped; the rest of the track plays.
    double garbledHeard = 0;
    // Every tone after the first comes from garbled.mp3; together they must cover more than 1.4 of
    // its 2 s.
    for (std::size_t i = 1; i < tones.size(); ++i) {
        EXPECT_NEAR(tones[i].frequency, 660, 13) << Describe(tones);
        garbledHeard += tones[i].end - tones[i].start;
    }
    EXPECT_GT(garbledHeard, 1.4) << Describe(tones);
}

TEST_F(MpegPlayerTest, FreeingThePlayerMidTrackSilencesItAtOnceWithoutAnEnd)
{
    ASSERT_TRUE(MakeTone(File("long.mp3"), 440, 4.0));
    // A first track brings up the sound system's own threads, which stay.
    ASSERT_TRUE(MakeTone(File("short.mp3"), 880, 0.2));
    // Played to its end before counting, so that the threads which stay are included in `threads`.
    ASSERT_TRUE(PlayToEnd(File("short.mp3")));
    const int threads = ThreadCount();
    ends = 0;
    ASSERT_TRUE(SoundServer().StartRecording());
    std::unique_ptr<MpegPlayer> player = MakePlayer();
    player->Play(File("long.mp3").toStdString());
    Pump(1500ms);
    // The time into the recording at which the player is freed; silence is expected from 0.3 s
    // after it.
    const double freedAt = SoundServer().RecordedSeconds();
    player.reset();
    EXPECT_EQ(ThreadCount(), threads) << "the decoding thread ended with the player";
    Pump(2500ms);
    const std::vector<std::int16_t> heard = SoundServer().StopRecording();
    EXPECT_EQ(ends, 0);
    const std::vector<HeardTone> tones = HeardTones(heard, kRate);
    RecordProperty("heard", Describe(tones));
    // Only the long tone is heard, and nothing after freeing starts another.
    ASSERT_EQ(tones.size(), 1u) << Describe(tones);
    EXPECT_NEAR(tones[0].frequency, 440, 9);
    EXPECT_TRUE(SilentFrom(heard, kRate, freedAt + 0.3))
        << "freed at " << freedAt << " s: " << Describe(tones);
}

} // namespace
} // namespace vantro::test
