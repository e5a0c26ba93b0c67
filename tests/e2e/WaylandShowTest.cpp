// A saver in a Wayland session without XWayland, run as the compositor's
// user. On a headless sway with two outputs it covers both with the show and
// ends on a key; locked, it holds every key from the rest of the session,
// sway's own bindings included, survives its show, and ends on the password
// alone. On weston (xdg-shell only, no way to hold input) it shows full
// screen, and refuses a lock.
#include "LockedSaver.h"
#include "PackedSaver.h"
#include "support/StopProcess.h"
#include "support/WaylandSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>

#include <cstdlib>
#include <memory>

#include <csignal>
#include <sys/types.h>

using namespace std::chrono_literals;

namespace {

// A key sway binds for itself, and the file its binding makes.
constexpr char kBindingKey[] = "F9";
constexpr char kBindingFile[] = "binding-fired";

// The saver's side of a session: its file and settings where the
// compositor's user can read them.
class WaylandSaver : public ::testing::Test
{
protected:
    void Start(const QStringList& configLines, WaylandSession::Compositor compositor)
    {
        session_ = std::make_unique<WaylandSession>(configLines, compositor);
        if (!session_->IsRunning())
            GTEST_SKIP() << "no headless compositor: " << session_->Unavailable().toStdString();
    }

    // A saver of one red picture stretched over the screen, on the engine
    // given (the build's own when empty), where sway's user can run it.
    QString RedSaver(const QString& engine = {})
    {
        saver_.AddPicture("red.bmp", QColor(0xe0, 0x10, 0x10), 64, 48);
        return Installed(saver_.Pack("[Set]\r\nImageSize=2\r\n[Pictures]\r\nred.bmp=1\r\n", engine));
    }

    // The saver copied where the session's user can run it; empty when there
    // was none.
    QString Installed(const QString& packed)
    {
        const QString path = session_->Home() + "/Show.scr";
        QFile::remove(path);
        if (packed.isEmpty() || !QFile::copy(packed, path))
            return {};
        return path;
    }

    static bool CentreIsRed(const QImage& shot)
    {
        if (shot.isNull())
            return false;
        const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        return centre.red() > 200 && centre.green() < 40 && centre.blue() < 40;
    }

    // Whether the output's centre is red, once the compositor has drawn it.
    bool OutputShowsRed(const QString& output = {})
    {
        return WaylandSession::WaitFor([&] { return CentreIsRed(session_->Screenshot(output)); }, 20s);
    }

    bool BindingFired() const { return QFile::exists(session_->Home() + "/" + kBindingFile); }

    // The screen-saver password in force for sway's user.
    void AskForThePassword()
    {
        const QString folder = session_->Home() + "/.config/Control Panel";
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile desktop(folder + "/desktop.conf");
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write("[General]\nScreenSaveUsePassword=1\n");
    }

    std::unique_ptr<WaylandSession> session_;
    PackedSaver saver_;
};

class SwaySaver : public WaylandSaver
{
protected:
    void SetUp() override
    {
        Start({QString("bindsym %1 exec touch \"$HOME/%2\"").arg(kBindingKey, kBindingFile)},
              WaylandSession::Compositor::Sway);
        if (IsSkipped())
            return;
        ASSERT_FALSE(session_->CreateOutput().isEmpty());
        ASSERT_EQ(session_->Outputs().size(), 2);
    }
};

class WestonSaver : public WaylandSaver
{
protected:
    void SetUp() override { Start({}, WaylandSession::Compositor::Weston); }
};

TEST_F(SwaySaver, EveryOutputShowsTheShowAndAKeyEndsIt)
{
    const QString path = RedSaver();
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = session_->Start(path, {"/s"});
    for (const QString& output : session_->Outputs())
        EXPECT_TRUE(OutputShowsRed(output)) << output.toStdString();
    ASSERT_EQ(run.state(), QProcess::Running);

    // The pause lets the saver take the virtual keyboard the seat gains.
    ASSERT_TRUE(session_->Type({"-s", "500", "-k", "space"}));
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(SwaySaver, ALockedRunHoldsEveryKeyUntilTheRightPassword)
{
    AskForThePassword();
    const QString path = RedSaver(LockTestEngine());
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = session_->Start(path, {"/s"});
    for (const QString& output : session_->Outputs())
        EXPECT_TRUE(OutputShowsRed(output)) << output.toStdString();
    ASSERT_EQ(run.state(), QProcess::Running);

    // A show that dies leaves the lock, and comes back.
    ASSERT_TRUE(WaylandSession::WaitFor([&] { return !ChildrenOf(run.processId()).isEmpty(); }, 10s));
    const qint64 show = ChildrenOf(run.processId()).front();
    ASSERT_EQ(::kill(static_cast<pid_t>(show), SIGKILL), 0);
    ASSERT_TRUE(WaylandSession::WaitFor(
        [&] {
            const QList<qint64> shows = ChildrenOf(run.processId());
            return !shows.isEmpty() && shows.front() != show;
        },
        10s));
    EXPECT_EQ(run.state(), QProcess::Running);
    EXPECT_TRUE(OutputShowsRed(session_->Outputs().front()));

    // Neither the run nor sway takes sway's binding while the lock holds.
    ASSERT_TRUE(session_->Type({"-s", "500", "-k", kBindingKey}));
    EXPECT_FALSE(run.waitForFinished(1000));
    EXPECT_FALSE(BindingFired());

    ASSERT_TRUE(session_->Type({"-s", "500", "wrong"}));
    ASSERT_TRUE(session_->Type({"-s", "500", "-k", "Return"}));
    EXPECT_FALSE(run.waitForFinished(2000)) << "a wrong password ended the run";

    ASSERT_TRUE(session_->Type({"-s", "500", "-k", "space"}));
    ASSERT_TRUE(session_->Type({"-s", "500", "correct horse"}));
    ASSERT_TRUE(session_->Type({"-s", "500", "-k", "Return"}));
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitCode(), 0);
    ASSERT_TRUE(session_->Type({"-s", "500", "-k", kBindingKey}));
    EXPECT_TRUE(WaylandSession::WaitFor([&] { return BindingFired(); }, 15s));
}

struct LayoutCase
{
    const char* name;
    const char* sameOnEveryMonitor;
    // The colour a quarter from the left and from the right of each output.
    QRgb firstLeft, firstRight, secondLeft, secondRight;
};

TEST_F(SwaySaver, MirrorsOrExtendsOverTheOutputsAsTheSettingsSay)
{
    // Red on the left half, blue on the right, stretched to the screen.
    QImage halves(64, 48, QImage::Format_RGB32);
    halves.fill(qRgb(0xe0, 0x10, 0x10));
    QPainter(&halves).fillRect(32, 0, 32, 48, qRgb(0x10, 0x10, 0xe0));
    saver_.AddPicture("halves.bmp", halves);
    const QRgb red = qRgb(0xe0, 0x10, 0x10), blue = qRgb(0x10, 0x10, 0xe0), black = qRgb(0, 0, 0);
    const LayoutCase cases[] = {
        {"the same picture on each output", "1", red, blue, red, blue},
        // One window over both outputs, the picture in its middle: its red
        // half on the first output, its blue half on the second.
        {"one picture over both", "0", black, red, blue, black},
    };
    const QStringList outputs = session_->Outputs();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Installed(saver_.Pack(QString("[Set]\r\nImageSize=2\r\nImageSameMonitor=%1\r\n"
                                                           "[Pictures]\r\nhalves.bmp=1\r\n")
                                                       .arg(c.sameOnEveryMonitor)));
        ASSERT_FALSE(path.isEmpty());
        QProcess& run = session_->Start(path, {"/s"});
        const auto shows = [&](const QString& output, QRgb left, QRgb right) {
            return WaylandSession::WaitFor(
                [&] {
                    const QImage shot = session_->Screenshot(output);
                    const auto near = [](QRgb a, QRgb b) {
                        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qBlue(a) - qBlue(b)) < 40;
                    };
                    return !shot.isNull() && near(shot.pixel(shot.width() / 4, shot.height() / 2), left) &&
                           near(shot.pixel(shot.width() * 3 / 4, shot.height() / 2), right);
                },
                20s);
        };
        EXPECT_TRUE(shows(outputs.value(0), c.firstLeft, c.firstRight));
        EXPECT_TRUE(shows(outputs.value(1), c.secondLeft, c.secondRight));
        StopProcess(run, 5000);
    }
}

TEST_F(SwaySaver, AnOutputAddedWhileItRunsShowsTheShowToo)
{
    const QString path = RedSaver();
    ASSERT_FALSE(path.isEmpty());
    session_->Start(path, {"/s"});
    ASSERT_TRUE(OutputShowsRed(session_->Outputs().front()));
    const QString added = session_->CreateOutput();
    ASSERT_FALSE(added.isEmpty());
    EXPECT_TRUE(OutputShowsRed(added));
}

TEST_F(SwaySaver, EndsWithStatus1WhenTheCompositorGoes)
{
    const QString path = RedSaver();
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = session_->Start(path, {"/s"}, QProcess::SeparateChannels);
    ASSERT_TRUE(OutputShowsRed(session_->Outputs().front()));
    session_->StopCompositor();
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
}

TEST_F(SwaySaver, TheSettingsDialogIsAWindowOfTheSession)
{
    const QString path = RedSaver();
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = session_->Start(path, {"/c"});
    EXPECT_TRUE(WaylandSession::WaitFor(
        [&] { return session_->WindowTitles().contains("Image Saver Setting"); }, 15s))
        << session_->WindowTitles().join(", ").toStdString();
    // Cancelled by a termination request: nothing is stored.
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(WestonSaver, ShowsFullScreenAndATerminationRequestEndsIt)
{
    const QString path = RedSaver();
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = session_->Start(path, {"/s"});
    EXPECT_TRUE(OutputShowsRed());
    ASSERT_EQ(run.state(), QProcess::Running);
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(WestonSaver, RefusesALockItCouldNotHoldInOneLineBeforeShowingAnything)
{
    AskForThePassword();
    const QString path = RedSaver(LockTestEngine());
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = session_->Start(path, {"/s"}, QProcess::SeparateChannels);
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains("the screen is not locked: the compositor offers no way to hold the keyboard"))
        << said.toStdString();
    EXPECT_FALSE(CentreIsRed(session_->Screenshot()));
}

} // namespace
