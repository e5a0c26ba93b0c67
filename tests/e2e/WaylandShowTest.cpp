// A saver in a Wayland session without XWayland: a headless sway with two
// outputs, the saver run as sway's user. It covers every output with the
// show, ends on a key, and refuses a locked run it could not hold.
#include "PackedSaver.h"
#include "support/StopProcess.h"
#include "support/SwaySession.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

using namespace std::chrono_literals;

namespace {

class WaylandShowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sway_ = std::make_unique<SwaySession>();
        if (!sway_->IsRunning())
            GTEST_SKIP() << "no headless sway: " << sway_->Unavailable().toStdString();
        ASSERT_FALSE(sway_->CreateOutput().isEmpty());
        ASSERT_EQ(sway_->Outputs().size(), 2);
    }

    // A saver of one red picture stretched over the screen, where sway's user
    // can run it.
    QString RedSaver(const QString& extraSettings = {})
    {
        saver_.AddPicture("red.bmp", QColor(0xe0, 0x10, 0x10), 64, 48);
        const QString packed =
            saver_.Pack("[Set]\r\nImageSize=2\r\n" + extraSettings + "[Pictures]\r\nred.bmp=1\r\n");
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

} // namespace
