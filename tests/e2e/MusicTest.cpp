// The music of a packed saver, full screen on a virtual display, heard
// through a private sound server's recorder.
#include "PackedSaver.h"
#include "support/HeardTones.h"
#include "support/PulseSession.h"
#include "support/ToneFiles.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QProcess>

#include <set>

using namespace std::chrono_literals;

namespace {

// The display and every picture share this size, so a picture fills the screen and its centre
// pixel (80, 60) shows its colour.
constexpr int kWidth = 160;
constexpr int kHeight = 120;
// Given to HeardTones and SilentFrom together with the recorded samples, so the seconds they
// report and take match the recording.
constexpr int kRate = PulseSession::kRecordRate;

// A show in file order, a picture a second, with the tracks in the order given.
QString Settings(const QStringList& tracks, const QString& more = {})
{
    // Each track becomes a "name=1" line in list order; {"a.mp3", "b.wav"} gives
    // "[Music]\r\na.mp3=1\r\nb.wav=1\r\n".
    QString music = "[Music]\r\n";
    for (const QString& track : tracks)
        music += track + "=1\r\n";
    // The text in `more` lands at the end of [Set], before [Music], so it must be whole CR LF
    // lines such as "LoopMusic=0\r\n". The three picture names are fixed, so every saver packed
    // with these settings needs red.bmp, green.bmp and blue.bmp added.
    return "[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nImageInterval=1\r\nuseeffects=1,\r\n" + more +
           music + "[Pictures]\r\nred.bmp=1\r\ngreen.bmp=1\r\nblue.bmp=1\r\n";
}

// Where the system's MPEG decoder library lies, as the loader finds it.
QString SystemMpegDecoder()
{
    // Loading by soname lets the dynamic loader search its usual way. A failed load gives an empty
    // path, which the test rejects.
    QLibrary decoder("libmpg123.so.0");
    if (!decoder.load())
        return {};
    // After a successful load, the library is mapped into this process, and each maps line ends
    // with the full path of its file.
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // The address and permission fields hold no '/', so the first slash starts the path. The
        // first line naming the library wins.
        const qsizetype path = line.indexOf('/');
        if (path >= 0 && line.contains("libmpg123.so"))
            return QString::fromLocal8Bit(line.mid(path));
    }
    return {};
}

// Each test gets a fresh 160 x 120 display, a sound server with a recorder, and a saver folder
// already holding the three pictures.
class SaverMusic : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, so no test runs without a display or a
        // sound server.
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        ASSERT_TRUE(pulse.IsRunning()) << "pulseaudio did not start";
        // The saver finds the sound server through the environment it inherits.
        qputenv("PULSE_SERVER", pulse.Server().toLocal8Bit());
        saver.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        saver.AddPicture("green.bmp", Qt::green, kWidth, kHeight);
        saver.AddPicture("blue.bmp", Qt::blue, kWidth, kHeight);
    }

    // Clears the server address, including one that a test set for its own server, so a later test
    // inherits none.
    void TearDown() override { qunsetenv("PULSE_SERVER"); }

    void AddTone(const QString& name, double frequency, double seconds)
    {
        // The tone must exist before AddFile, which checks that the file is there before
        // collecting it.
        ASSERT_TRUE(MakeTone(saver.FilePath(name), frequency, seconds)) << name.toStdString();
        saver.AddFile(name);
    }

    // Watches the screen for that long; the plain colours it showed.
    std::set<QRgb> WatchPictures(std::chrono::milliseconds time)
    {
        std::set<QRgb> colours;
        // The predicate always returns false, so WaitFor polls for the whole time, sampling the
        // centre pixel at each poll.
        XvfbSession::WaitFor(
            [&] {
                const QImage screen = x.Screenshot();
                if (!screen.isNull())
                    colours.insert(screen.pixel(kWidth / 2, kHeight / 2) & 0xFFFFFF);
                return false;
            },
            time);
        // Black is dropped, so the size counts only colours other than the empty screen.
        colours.erase(qRgb(0, 0, 0) & 0xFFFFFF);
        return colours;
    }

    // Ends the run with a key; true when it ended normally.
    bool EndWithAKey(QProcess& run)
    {
        x.XDoTool({"key", "a"});
        // True only when the run ends within 5000 ms, exits normally and returns 0. A timeout, a
        // crash or another code all give false.
        return run.waitForFinished(5000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

    XvfbSession x{kWidth, kHeight};
    PulseSession pulse;
    PackedSaver saver;
};

TEST_F(SaverMusic, PlaysItsTracksInOrderWhileThePicturesChangeAndFallsSilentAtTheEnd)
{
    // The two tracks take 3 s in all, well inside the 8 s watch, so the music ends before the key
    // does.
    AddTone("first.mp3", 880, 1.5);
    AddTone("second.wav", 440, 1.5);
    const QString path = saver.Pack(Settings({"first.mp3", "second.wav"}, "LoopMusic=0\r\n"));
    ASSERT_FALSE(path.isEmpty());
    // Recording starts before the saver does, so the tones' times are measured on one clock that
    // covers the whole run.
    ASSERT_TRUE(pulse.StartRecording());
    QProcess& run = x.Start(path, {"/s"});
    const std::set<QRgb> shown = WatchPictures(8s);
    EXPECT_GE(shown.size(), 3u) << "the pictures kept changing while the music played";
    // The recorder's length just before the key press. The second tone must end before it, proving
    // the music ended on its own.
    const double endedAt = pulse.RecordedSeconds();
    ASSERT_TRUE(EndWithAKey(run));
    // Keeps recording for 1 s after the run ended, so the silence check covers time after the key.
    XvfbSession::WaitFor([] { return false; }, 1s);
    const std::vector<std::int16_t> heard = pulse.StopRecording();
    const std::vector<HeardTone> tones = HeardTones(heard, kRate);
    RecordProperty("heard", Describe(tones));
    ASSERT_EQ(tones.size(), 2u) << Describe(tones);
    // Each tolerance is about 2% of its frequency: 18 of 880 and 9 of 440.
    EXPECT_NEAR(tones[0].frequency, 880, 18);
    EXPECT_NEAR(tones[1].frequency, 440, 9);
    EXPECT_NEAR(tones[0].end - tones[0].start, 1.5, 0.2) << Describe(tones);
    EXPECT_NEAR(tones[1].end - tones[1].start, 1.5, 0.2) << Describe(tones);
    EXPECT_LT(tones[1].start - tones[0].end, 3.5) << "the second track follows the end of the first";
    // Silence from 0.2 s after the second tone to the end of the recording shows the list was not
    // started again.
    EXPECT_TRUE(SilentFrom(heard, kRate, tones[1].end + 0.2))
        << "without loop the music ends: " << Describe(tones);
    EXPECT_LT(tones[1].end, endedAt);
}

TEST_F(SaverMusic, ASaverThatCarriesItsOwnDecoderPlaysThroughIt)
{
    const QString decoder = SystemMpegDecoder();
    ASSERT_FALSE(decoder.isEmpty());
    // A carried copy that is no library shows that the carried one is what
    // plays, not the system's.
    for (const bool working : {true, false}) {
        SCOPED_TRACE(working ? "a working copy" : "a broken copy");
        PackedSaver packed;
        packed.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        const QString copy = packed.FilePath("libmpg123.so.0");
        if (working) {
            ASSERT_TRUE(QFile::copy(decoder, copy));
        } else {
            QFile junk(copy);
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            // Plain text under the library's name, which no loader can load.
            junk.write("not a library");
        }
        packed.AddFile("libmpg123.so.0");
        ASSERT_TRUE(MakeTone(packed.FilePath("tune.mp3"), 660, 1.0));
        packed.AddFile("tune.mp3");
        const QString path =
            packed.Pack("[Set]\r\nLoopMusic=0\r\n[Music]\r\ntune.mp3=1\r\n[Pictures]\r\nred.bmp=1\r\n");
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(pulse.StartRecording());
        QProcess& run = x.Start(path, {"/s"});
        // The run's working folder is its XDG_RUNTIME_DIR plus "/Qorvex". The carried library must
        // show up there within 10 s.
        const QString workFolder = x.Environment().value("XDG_RUNTIME_DIR") + "/Qorvex";
        EXPECT_TRUE(XvfbSession::WaitFor([&] { return FilesIn(workFolder).contains("libmpg123.so.0"); }, 10s))
            << FilesIn(workFolder).join(' ').toStdString();
        // Waits until more than 3 s are recorded, ample for the 1 s tone. The result is not
        // checked.
        XvfbSession::WaitFor([&] { return pulse.RecordedSeconds() > 3; }, 10s);
        ASSERT_TRUE(EndWithAKey(run));
        const std::vector<HeardTone> tones = HeardTones(pulse.StopRecording(), kRate);
        RecordProperty(working ? "heard" : "heard_broken", Describe(tones));
        // A working copy gives exactly the 660 Hz tone. A broken one gives no sound at all, so the
        // system's decoder did not stand in for it.
        if (working) {
            ASSERT_EQ(tones.size(), 1u) << Describe(tones);
            EXPECT_NEAR(tones[0].frequency, 660, 13);
        } else {
            EXPECT_TRUE(tones.empty()) << Describe(tones);
        }
    }
}

TEST_F(SaverMusic, EndingTheSaverDuringATrackSilencesIt)
{
    // Two 6 s tracks, while the key comes after about 3 s, so the run ends inside the first track.
    AddTone("long.mp3", 660, 6.0);
    AddTone("long.wav", 550, 6.0);
    const QString path = saver.Pack(Settings({"long.mp3", "long.wav"}));
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(pulse.StartRecording());
    QProcess& run = x.Start(path, {"/s"});
    // Used as a 3 s wait; the colours seen do not matter here.
    WatchPictures(3s);
    ASSERT_TRUE(EndWithAKey(run));
    // Read after the process has finished, so silence is required from 0.2 s past the real end.
    const double endedAt = pulse.RecordedSeconds();
    XvfbSession::WaitFor([] { return false; }, 2s);
    const std::vector<std::int16_t> heard = pulse.StopRecording();
    const std::vector<HeardTone> tones = HeardTones(heard, kRate);
    RecordProperty("heard", Describe(tones));
    // One tone only: the second track never began.
    ASSERT_EQ(tones.size(), 1u) << Describe(tones);
    EXPECT_NEAR(tones[0].frequency, 660, 13);
    EXPECT_TRUE(SilentFrom(heard, kRate, endedAt + 0.2)) << "ended at " << endedAt << ": " << Describe(tones);
}

TEST_F(SaverMusic, TheSoundServerGoingAwayMidTrackLeavesTheShowRunning)
{
    for (const QString& track : {QString("long.mp3"), QString("long.wav")}) {
        SCOPED_TRACE(track.toStdString());
        // Each pass has its own server, leaving the fixture's one running when this one stops. The
        // run finds it through PULSE_SERVER, which TearDown clears.
        PulseSession server;
        ASSERT_TRUE(server.IsRunning());
        qputenv("PULSE_SERVER", server.Server().toLocal8Bit());
        PackedSaver packed;
        packed.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        packed.AddPicture("green.bmp", Qt::green, kWidth, kHeight);
        packed.AddPicture("blue.bmp", Qt::blue, kWidth, kHeight);
        ASSERT_TRUE(MakeTone(packed.FilePath(track), 440, 6.0));
        packed.AddFile(track);
        const QString path = packed.Pack(Settings({track}));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(server.StartRecording());
        QProcess& run = x.Start(path, {"/s"});
        // After 2 s of recording the 6 s track is still playing, so the server goes away
        // mid-track.
        XvfbSession::WaitFor([&] { return server.RecordedSeconds() > 2.0; }, 10s);
        // Recording ends before the server is stopped, while the recorder can still deliver.
        const std::vector<HeardTone> before = HeardTones(server.StopRecording(), kRate);
        EXPECT_EQ(before.size(), 1u) << "the track played before the server went: " << Describe(before);
        server.StopServer();
        // At least two colours in 4 s means pictures kept changing after the sound was lost.
        EXPECT_GE(WatchPictures(4s).size(), 2u) << "the show goes on";
        EXPECT_EQ(run.state(), QProcess::Running);
        EXPECT_TRUE(EndWithAKey(run));
    }
}

TEST_F(SaverMusic, BadTracksAreSilenceAndTheShowGoesOn)
{
    struct Case
    {
        const char* name;
        QByteArray content; // a tone cut to its first 5% when null
    };
    // 40 bytes repeated 100 times: a 4000-byte file of text.
    const QByteArray text = QByteArray("These are notes about music, not music.\n").repeated(100);
    // Only cut.mp3 has a default-built, null QByteArray. The two empty ones are non-null, so they
    // are written out as empty files.
    for (const Case& c : {Case{"empty.mp3", QByteArray("")}, Case{"notes.mp3", text}, Case{"notes.wav", text},
                          Case{"cut.mp3", QByteArray()}, Case{"missing.mp3", QByteArray("")}}) {
        SCOPED_TRACE(c.name);
        PackedSaver packed;
        packed.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        packed.AddPicture("green.bmp", Qt::green, kWidth, kHeight);
        packed.AddPicture("blue.bmp", Qt::blue, kWidth, kHeight);
        const QString bad = packed.FilePath(c.name);
        if (c.content.isNull()) {
            ASSERT_TRUE(MakeTone(bad, 660, 2.0));
            // Keeps the first 5% of the 2 s tone, leaving a valid start that breaks off early.
            ASSERT_TRUE(Truncate(bad, 0.05));
        } else {
            QFile file(bad);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // missing.mp3 stays in the folder but is not packed, so the settings name a track the
        // saver does not carry.
        if (QString(c.name) != "missing.mp3")
            packed.AddFile(c.name);
        ASSERT_TRUE(MakeTone(packed.FilePath("after.wav"), 440, 1.0));
        packed.AddFile("after.wav");
        // The bad track comes first, so after.wav shows whether the music goes on past it.
        const QString path = packed.Pack(Settings({c.name, "after.wav"}));
        ASSERT_FALSE(path.isEmpty());
        ASSERT_TRUE(pulse.StartRecording());
        QProcess& run = x.Start(path, {"/s"});
        EXPECT_GE(WatchPictures(6s).size(), 2u);
        EXPECT_EQ(run.state(), QProcess::Running);
        EXPECT_TRUE(EndWithAKey(run));
        // What broke off early still ends, and the next track follows; what
        // never played stops the music there.
        const std::vector<HeardTone> tones = HeardTones(pulse.StopRecording(), kRate);
        RecordProperty(c.name, Describe(tones));
        if (c.content.isNull()) {
            // For the cut track, the last tone heard must be after.wav's 440 Hz.
            ASSERT_FALSE(tones.empty());
            EXPECT_NEAR(tones.back().frequency, 440, 9) << Describe(tones);
        } else {
            EXPECT_TRUE(tones.empty()) << Describe(tones);
        }
    }
}

TEST_F(SaverMusic, WithoutASoundServerTheShowRunsSilently)
{
    // An address where nothing can listen; TearDown clears it.
    qputenv("PULSE_SERVER", "unix:/nonexistent/vantroscreen-test/native");
    AddTone("tune.mp3", 440, 1.0);
    AddTone("tune.ogg", 550, 1.0);
    const QString path = saver.Pack(Settings({"tune.mp3", "tune.ogg"}));
    ASSERT_FALSE(path.isEmpty());
    // No recording is started, since nothing is meant to be heard.
    QProcess& run = x.Start(path, {"/s"});
    EXPECT_GE(WatchPictures(4s).size(), 2u);
    EXPECT_EQ(run.state(), QProcess::Running);
    EXPECT_TRUE(EndWithAKey(run));
}

} // namespace
