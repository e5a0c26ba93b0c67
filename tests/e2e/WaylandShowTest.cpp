// A saver in a Wayland session without XWayland: a headless sway with two
// outputs, the saver run as sway's user. It covers every output with the
// show and ends on a key; locked, it holds every key from the rest of the
// session, sway's own bindings included, survives its show, and ends on the
// password alone.
#include "LockedSaver.h"
#include "PackedSaver.h"
#include "support/StopProcess.h"
#include "support/SwaySession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

#include <csignal>
#include <sys/types.h>

using namespace std::chrono_literals;

namespace {

// A key sway binds for itself, and the file its binding makes.
constexpr char kBindingKey[] = "F9";
constexpr char kBindingFile[] = "binding-fired";

class WaylandShowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sway_ = std::make_unique<SwaySession>(
            QStringList{QString("bindsym %1 exec touch \"$HOME/%2\"").arg(kBindingKey, kBindingFile)});
        if (!sway_->IsRunning())
            GTEST_SKIP() << "no headless sway: " << sway_->Unavailable().toStdString();
        ASSERT_FALSE(sway_->CreateOutput().isEmpty());
        ASSERT_EQ(sway_->Outputs().size(), 2);
    }

    // A saver of one red picture stretched over the screen, on the engine
    // given (the build's own when empty), where sway's user can run it.
    QString RedSaver(const QString& engine = {})
    {
        saver_.AddPicture("red.bmp", QColor(0xe0, 0x10, 0x10), 64, 48);
        const QString packed = saver_.Pack("[Set]\r\nImageSize=2\r\n[Pictures]\r\nred.bmp=1\r\n", engine);
        const QString path = sway_->Home() + "/Red.scr";
        if (packed.isEmpty() || !QFile::copy(packed, path))
            return {};
        return path;
    }

    // Whether the output's centre is red, once the compositor has drawn it.
    bool OutputShowsRed(const QString& output)
    {
        return SwaySession::WaitFor(
            [&] {
                const QImage shot = sway_->Screenshot(output);
                if (shot.isNull())
                    return false;
                const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
                return centre.red() > 200 && centre.green() < 40 && centre.blue() < 40;
            },
            20s);
    }

    bool BindingFired() const { return QFile::exists(sway_->Home() + "/" + kBindingFile); }

    // The screen-saver password in force for sway's user.
    void AskForThePassword()
    {
        const QString folder = sway_->Home() + "/.config/Control Panel";
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile desktop(folder + "/desktop.conf");
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write("[General]\nScreenSaveUsePassword=1\n");
    }

    std::unique_ptr<SwaySession> sway_;
    PackedSaver saver_;
};

TEST_F(WaylandShowTest, EveryOutputShowsTheShowAndAKeyEndsIt)
{
    const QString path = RedSaver();
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = sway_->Start(path, {"/s"});
    for (const QString& output : sway_->Outputs())
        EXPECT_TRUE(OutputShowsRed(output)) << output.toStdString();
    ASSERT_EQ(run.state(), QProcess::Running);

    // The pause lets the saver take the virtual keyboard the seat gains.
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", "space"}));
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(WaylandShowTest, ALockedRunHoldsEveryKeyUntilTheRightPassword)
{
    AskForThePassword();
    const QString path = RedSaver(LockTestEngine());
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = sway_->Start(path, {"/s"});
    for (const QString& output : sway_->Outputs())
        EXPECT_TRUE(OutputShowsRed(output)) << output.toStdString();
    ASSERT_EQ(run.state(), QProcess::Running);

    // A show that dies leaves the lock, and comes back.
    ASSERT_TRUE(SwaySession::WaitFor([&] { return !ChildrenOf(run.processId()).isEmpty(); }, 10s));
    const qint64 show = ChildrenOf(run.processId()).front();
    ASSERT_EQ(::kill(static_cast<pid_t>(show), SIGKILL), 0);
    ASSERT_TRUE(SwaySession::WaitFor(
        [&] {
            const QList<qint64> shows = ChildrenOf(run.processId());
            return !shows.isEmpty() && shows.front() != show;
        },
        10s));
    EXPECT_EQ(run.state(), QProcess::Running);
    EXPECT_TRUE(OutputShowsRed(sway_->Outputs().front()));

    // Neither the run nor sway takes sway's binding while the lock holds.
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", kBindingKey}));
    EXPECT_FALSE(run.waitForFinished(1000));
    EXPECT_FALSE(BindingFired());

    ASSERT_TRUE(sway_->Type({"-s", "500", "wrong"}));
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", "Return"}));
    EXPECT_FALSE(run.waitForFinished(2000)) << "a wrong password ended the run";

    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", "space"}));
    ASSERT_TRUE(sway_->Type({"-s", "500", "correct horse"}));
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", "Return"}));
    ASSERT_TRUE(run.waitForFinished(15000));
    EXPECT_EQ(run.exitCode(), 0);
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", kBindingKey}));
    EXPECT_TRUE(SwaySession::WaitFor([&] { return BindingFired(); }, 15s));
}

} // namespace
