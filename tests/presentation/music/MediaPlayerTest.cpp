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
        return std::make_unique<MediaPlayer>([this] { ++notifications; });
    }

    int notifications = 0;
};

TEST_F(MediaPlayerTest, EveryKindOfSoundFilePlaysAndNotifiesItsEnd)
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
        const int before = notifications;
        player->Close();
        player->SetFileName(File(c.name).toStdString());
        player->Open();
        player->Play();
        EXPECT_EQ(player->Mode(), MediaPlayerMode::Playing) << c.name;
        ASSERT_TRUE(WaitFor([&] { return notifications > before; }, 10s)) << c.name << " never ended";
        EXPECT_EQ(player->Mode(), MediaPlayerMode::Stopped) << c.name;
        EXPECT_GE(player->Position(), player->Length() - 100) << c.name;
        EXPECT_FALSE(player->Failed()) << c.name;
    }
    std::vector<std::pair<std::string, double>> played;
    for (const Case& c : cases)
        played.emplace_back(c.name, c.frequency);
    ExpectOneSecondTonesInOrder(played);
}

TEST_F(MediaPlayerTest, FilesWithoutSoundFailQuietlyWithoutANotification)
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
    player->SetFileName(File("missing.wav").toStdString());
    EXPECT_THROW(player->Open(), std::exception);
    for (const QString& path : {File("empty.wav"), File("notes.wav"), File("cut.ogg")}) {
        player->Close();
        player->SetFileName(path.toStdString());
        try {
            player->Open();
            player->Play();
        } catch (const std::exception&) {
            continue; // failing at once is as good
        }
        // Either it fails, or it ends (a stub of a file ends at once): never
        // does it keep claiming to play.
        EXPECT_TRUE(
            WaitFor([&] { return player->Failed() || player->Mode() == MediaPlayerMode::Stopped; }, 10s))
            << path.toStdString();
    }
    Pump(500ms);
    EXPECT_EQ(notifications, 0);
}

} // namespace
} // namespace vantro::test
