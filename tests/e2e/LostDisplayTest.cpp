// The X server goes away under a running saver or preview: the process gives
// back what it holds, empties its work folder and ends with status 1.
#include "PackedSaver.h"
#include "support/FakeScreenSaverBus.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace std::chrono_literals;

namespace {

class LostDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        saver.AddPicture("red.bmp", Qt::red, 64, 64);
        path = saver.Pack("[Set]\r\nImageInterval=1\r\nEffectSpeed2=1\r\n[Pictures]\r\nred.bmp=1\r\n");
        ASSERT_FALSE(path.isEmpty());
    }

    QString WorkFolder() const { return x.Environment().value("XDG_RUNTIME_DIR") + "/Qorvex"; }

    // Runs the saver with these switches until its picture has been
    // extracted, ends the X server and waits for the saver to end.
    void RunAndKillTheServer(const QStringList& switches, const QProcessEnvironment& environment)
    {
        run.setProcessEnvironment(environment);
        run.start(path, switches);
        ASSERT_TRUE(run.waitForStarted(5000));
        ASSERT_TRUE(XvfbSession::WaitFor([&] { return FilesIn(WorkFolder()).contains("red.bmp"); }, 15s))
            << "the picture was never extracted";
        x.KillServer();
        ASSERT_TRUE(run.waitForFinished(10000)) << "the saver outlived its display";
    }

    XvfbSession x{320, 240};
    PackedSaver saver;
    QString path;
    QProcess run;
};

TEST_F(LostDisplay, AFullScreenRunGivesBackTheDesktopsScreenSaverAndEmptiesItsWorkFolder)
{
    vantro::test::PrivateBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    vantro::test::FakeScreenSaver service;
    ASSERT_TRUE(bus.RegisterScreenSaver(service));
    QProcessEnvironment environment = x.Environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());

    RunAndKillTheServer({"/s"}, environment);
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "no crash";
    EXPECT_EQ(run.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(FilesIn(WorkFolder()).isEmpty()) << FilesIn(WorkFolder()).join(' ').toStdString();
    const std::vector<QString> calls = service.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back(), "UnInhibit 4711");
}

TEST_F(LostDisplay, APreviewEmptiesItsWorkFolder)
{
    // The host: a window of another program on the same display.
    x.Start("xmessage", {"-name", "host", "the host"});
    QString host;
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            host = x.XDoTool({"search", "--name", "host"}).split('\n').first();
            return !host.isEmpty();
        },
        10s));
    RunAndKillTheServer({"/p", host}, x.Environment());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "no crash";
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(FilesIn(WorkFolder()).isEmpty()) << FilesIn(WorkFolder()).join(' ').toStdString();
}

} // namespace
