// What a full-screen run says on standard error where the desktop lacks
// things it can do without: no runtime folder and no sound server. The show
// goes on (its music silent), so there is nothing to say.
#include "PackedSaver.h"
#include "support/ToneFiles.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace std::chrono_literals;

namespace {

TEST(QuietRun, WithoutARuntimeFolderOrASoundServerStandardErrorStaysEmpty)
{
    XvfbSession x(160, 120);
    ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
    PackedSaver saver;
    saver.AddPicture("red.bmp", Qt::red, 160, 120);
    // One track of each way of playing: MP3 through the decoder library, WAV
    // through Qt Multimedia.
    for (const QString& track : QStringList{"tone.mp3", "tone.wav"}) {
        ASSERT_TRUE(MakeTone(saver.FilePath(track), 440, 1)) << track.toStdString();
        saver.AddFile(track);
    }
    const QString path = saver.Pack("[Set]\r\nEffectSpeed2=1\r\n[Music]\r\ntone.mp3=1\r\ntone.wav=1\r\n"
                                    "[Pictures]\r\nred.bmp=1\r\n");
    ASSERT_FALSE(path.isEmpty());

    QProcessEnvironment environment = x.Environment();
    environment.remove("XDG_RUNTIME_DIR");
    // A server address where nothing listens: no sound server, and none
    // started on demand.
    environment.insert("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    QProcess& run = x.Start(path, {"/s"}, environment, QProcess::SeparateChannels);
    const bool shown = XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            return !screen.isNull() && screen.pixelColor(80, 60) == QColor(Qt::red);
        },
        15s);
    EXPECT_TRUE(shown) << "the show did not go on";
    // Both tracks had their turn.
    XvfbSession::WaitFor([] { return false; }, 3s);
    x.XDoTool({"key", "a"});
    ASSERT_TRUE(run.waitForFinished(5000)) << "a key must end the run";
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardError().toStdString(), "");
}

} // namespace
