/*
 * Runs a probe program in a headless sway session through WaylandSession. The tests read the
 * probe's stdout lines and take screenshots. They check that it covers every output with the asked
 * colour under layer-shell or xdg-shell, follows an added output and ends on a key press. They
 * also check that with --inhibit, a sway binding stays silent until the probe ends. SetUp gives
 * each test a fresh session and skips the test when sway cannot run. said_ gathers all probe
 * output, so later checks can search lines read during earlier waits.
 */
#include "support/StopProcess.h"
#include "support/WaylandSession.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A key sway binds for itself; the probe's inhibitor must keep it from sway.
constexpr char kBindingKey[] = "F9";
// The binding touches this file in the session's home, so its existence shows the binding fired.
constexpr char kBindingFile[] = "binding-fired";

class WaylandCoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sway_ = std::make_unique<WaylandSession>(
            QStringList{QString("bindsym %1 exec touch \"$HOME/%2\"").arg(kBindingKey, kBindingFile)});
        if (!sway_->IsRunning())
            GTEST_SKIP() << "no headless sway: " << sway_->Unavailable().toStdString();
    }

    QProcess& StartProbe(const QStringList& args)
    {
        // EXPECT rather than ASSERT, so a reference is still returned for the caller's waits to
        // fail on.
        QProcess& probe = sway_->Start(VANTRO_WAYLAND_PROBE, args);
        EXPECT_EQ(probe.state(), QProcess::Running);
        return probe;
    }

    // Waits for the probe to print a line starting with `prefix`.
    bool ProbeSaid(QProcess& probe, const QString& prefix)
    {
        // Polls in 50 ms waits for up to 15 s. Because said_ keeps everything read, a line printed
        // before this call also matches.
        return WaylandSession::WaitFor(
            [&] {
                probe.waitForReadyRead(50);
                said_ += QString::fromUtf8(probe.readAllStandardOutput());
                for (const QString& line : said_.split('\n')) {
                    if (line.startsWith(prefix))
                        return true;
                }
                return false;
            },
            15s);
    }

    // Whether the output's centre shows the colour, once the compositor has
    // drawn it.
    bool OutputShows(const QString& output, QRgb colour)
    {
        return WaylandSession::WaitFor(
            [&] {
                const QImage shot = sway_->Screenshot(output);
                // Only the centre pixel is compared. A null screenshot just retries until the
                // timeout.
                return !shot.isNull() && shot.pixel(shot.width() / 2, shot.height() / 2) == colour;
            },
            15s);
    }

    bool BindingFired() const { return QFile::exists(sway_->Home() + "/" + kBindingFile); }

    std::unique_ptr<WaylandSession> sway_;
    QString said_;
};

// The expected shell line and colour that one probe run must report and show.
struct ShellCase
{
    const char* name;
    QStringList options;
    const char* shell;
    QRgb colour;
};

TEST_F(WaylandCoverTest, CoversEveryOutputWithItsColourOnEitherShell)
{
    // The second output makes two, so covering every output means more than the first.
    const QString second = sway_->CreateOutput();
    ASSERT_FALSE(second.isEmpty());
    const QStringList outputs = sway_->Outputs();
    ASSERT_EQ(outputs.size(), 2);

    const ShellCase cases[] = {
        {"overlay", {"--colour", "20c040"}, "shell layer-shell", qRgb(0x20, 0xc0, 0x40)},
        // Another colour: what the case before left cannot pass for it.
        {"fullscreen toplevel", {"--colour", "4020c0", "--xdg"}, "shell xdg-shell", qRgb(0x40, 0x20, 0xc0)},
    };
    for (const ShellCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so lines from the previous probe cannot satisfy this one.
        said_.clear();
        QProcess& probe = StartProbe(c.options);
        ASSERT_TRUE(ProbeSaid(probe, c.shell)) << said_.toStdString();
        for (const QString& output : outputs) {
            // Each output must be reported at 640x480 before its colour is checked.
            ASSERT_TRUE(ProbeSaid(probe, "covered " + output + " 640x480")) << said_.toStdString();
            EXPECT_TRUE(OutputShows(output, c.colour)) << output.toStdString();
        }
        EXPECT_TRUE(said_.contains("inhibitor yes")) << said_.toStdString();
        EXPECT_TRUE(said_.contains("session-lock no")) << said_.toStdString();
        // The probe is stopped before the next case starts another on the same outputs.
        StopProcess(probe, 5000);
    }
}

TEST_F(WaylandCoverTest, CoversAnOutputAddedWhileItRuns)
{
    // value(0) gives an empty string when sway lists no outputs.
    const QString first = sway_->Outputs().value(0);
    QProcess& probe = StartProbe({"--colour", "c03010"});
    ASSERT_TRUE(ProbeSaid(probe, "covered " + first)) << said_.toStdString();

    const QString added = sway_->CreateOutput();
    ASSERT_FALSE(added.isEmpty());
    ASSERT_TRUE(ProbeSaid(probe, "covered " + added)) << said_.toStdString();
    EXPECT_TRUE(OutputShows(added, qRgb(0xc0, 0x30, 0x10)));
    // The first output must stay covered after the second is added.
    EXPECT_TRUE(OutputShows(first, qRgb(0xc0, 0x30, 0x10)));
}

TEST_F(WaylandCoverTest, AKeyPressEndsTheProbe)
{
    QProcess& probe = StartProbe({"--colour", "000080", "--seconds", "60"});
    ASSERT_TRUE(ProbeSaid(probe, "covered ")) << said_.toStdString();

    // The pause lets the probe take the virtual keyboard the seat gains.
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", "space"}));
    ASSERT_TRUE(probe.waitForFinished(15000));
    said_ += QString::fromUtf8(probe.readAllStandardOutput());
    // The probe must end on the key by itself, with exit code 0, and report the key.
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_TRUE(said_.contains("key space")) << said_.toStdString();
}

TEST_F(WaylandCoverTest, InhibitedInputKeepsSwaysBindingsFromFiringUntilTheProbeEnds)
{
    QProcess& probe = StartProbe({"--colour", "404040", "--inhibit", "--ignore-keys"});
    ASSERT_TRUE(ProbeSaid(probe, "inhibited")) << said_.toStdString();
    ASSERT_TRUE(ProbeSaid(probe, "covered ")) << said_.toStdString();

    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", kBindingKey}));
    // The key reached the probe, and sway's binding stayed silent.
    ASSERT_TRUE(ProbeSaid(probe, QString("key ") + kBindingKey)) << said_.toStdString();
    // Checked once the probe has reported the key, so sway has already handled it.
    EXPECT_FALSE(BindingFired());

    StopProcess(probe, 5000);
    // With the probe gone, the same key fires the binding, which shows the inhibitor was what kept
    // it silent.
    ASSERT_TRUE(sway_->Type({"-s", "500", "-k", kBindingKey}));
    EXPECT_TRUE(WaylandSession::WaitFor([&] { return BindingFired(); }, 15s));
}

} // namespace
