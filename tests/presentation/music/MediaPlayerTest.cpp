// The platform media player over the multimedia back end, heard through a
// private sound server.
#include "SoundServer.h"

#include "presentation/music/MediaPlayer.h"
#include "support/ToneFiles.h"

#include <QFile>

namespace vantro::test {
namespace {

using namespace std::chrono_literals;

class MediaPlayerTest : public SoundTest
{
protected:
    std::unique_ptr<MediaPlayer> MakePlayer()
    {
        return std::make_unique<MediaPlayer>([this] { ++ends; });
    }

    int ends = 0;
};

TEST_F(MediaPlayerTest, EveryKindOfSoundFilePlaysAndEndsOnce)
{
    struct Case
    {
        const char* name;
        double frequency;
    };
    const std::vector<Case> cases = {
        {"tone.wav", 440}, {"tone.ogg", 550}, {"tone.flac", 660}, {"tone.mp3", 880}};
    ASSERT_TRUE(SoundServer().StartRecording());
    std::unique_ptr<MediaPlayer> player = MakePlayer();
    for (const Case& c : cases) {
        ASSERT_TRUE(MakeTone(File(c.name), c.frequency, 1.0)) << c.name;
        const int before = ends;
        player->Play(File(c.name).toStdString());
        EXPECT_TRUE(player->IsPlaying()) << c.name;
        ASSERT_TRUE(WaitFor([&] { return ends > before; }, 10s)) << c.name << " never ended";
        EXPECT_EQ(ends, before + 1) << c.name;
        const MediaTrackState state = player->State();
        EXPECT_GE(state.position, state.length - 100) << c.name;
        EXPECT_FALSE(state.failed) << c.name;
        // The end may be seen at the last millisecond, just before the back
        // end stops.
        EXPECT_TRUE(WaitFor([&] { return !player->IsPlaying(); }, 1s)) << c.name;
    }
    // The watch looks no more once it has raised the end.
    Pump(2s);
    EXPECT_EQ(ends, int(cases.size()));
    std::vector<std::pair<std::string, double>> played;
    for (const Case& c : cases)
        played.emplace_back(c.name, c.frequency);
    ExpectOneSecondTonesInOrder(played);
}

TEST_F(MediaPlayerTest, FilesWithoutSoundFailQuietlyWithoutAnEnd)
{
    QFile(File("empty.wav")).open(QIODevice::WriteOnly);
    QFile text(File("notes.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    for (int i = 0; i < 200; ++i)
        text.write("These are notes about music, not music.\n");
    text.close();
    ASSERT_TRUE(MakeTone(File("cut.ogg"), 440, 2.0));
    ASSERT_TRUE(Truncate(File("cut.ogg"), 0.02));

    std::unique_ptr<MediaPlayer> player = MakePlayer();
    EXPECT_THROW(player->Play(File("missing.wav").toStdString()), std::exception);
    for (const QString& path : {File("empty.wav"), File("notes.wav"), File("cut.ogg")}) {
        try {
            player->Play(path.toStdString());
        } catch (const std::exception&) {
            continue; // failing at once is as good
        }
        // Either it fails, or it ends (a stub of a file ends at once): never
        // does it keep claiming to play.
        EXPECT_TRUE(WaitFor(
            [&] {
                const MediaTrackState state = player->State();
                return state.failed || state.mode == MediaPlayerMode::Stopped;
            },
            10s))
            << path.toStdString();
        // Long enough for the end watch to have looked.
        Pump(1500ms);
    }
    EXPECT_EQ(ends, 0);
}

} // namespace
} // namespace vantro::test
