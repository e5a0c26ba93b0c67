#pragma once

// A full-screen run with the screen-saver password in force, on a virtual
// display: the test build of the engine, whose password module asks a stack
// that takes "correct horse" only. Beside it run the other programs of the
// display: a window that reports every key it gets, and the attacker.
#include "support/ToolRun.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

using namespace std::chrono_literals;

inline QString LockTestEngine()
{
    return vantro::test::BuildDir() + "/testing/vantroscreen-locktest";
}

inline constexpr const char* kDialogTitle = "Screen Saver";

// The processes whose parent is pid (a locked run's show is the keeper's).
inline QList<qint64> ChildrenOf(qint64 pid)
{
    QList<qint64> children;
    QFile file(QString("/proc/%1/task/%1/children").arg(pid));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& id : file.readAll().split(' '))
            if (!id.trimmed().isEmpty())
                children << id.trimmed().toLongLong();
    return children;
}

// Whether another program's red window shows anywhere on the screen.
inline bool HasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) > 200 && qGreen(row[x]) < 50 && qBlue(row[x]) < 50)
                return true;
    }
    return false;
}

// The counts an attacker printed ("name=value ..."); empty when it printed none.
inline std::map<QString, long> AttackerCounts(QProcess& attacker)
{
    std::map<QString, long> counts;
    const QString line = QString::fromLatin1(attacker.readAllStandardOutput()).trimmed().split('\n').last();
    for (const QString& pair : line.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split('=');
        if (parts.size() == 2)
            counts[parts[0]] = parts[1].toLong();
    }
    return counts;
}

class LockedSaver : public testing::Test
{
protected:
    explicit LockedSaver(int monitors = 1) : x(800, 600, true, monitors) {}

    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        ASSERT_TRUE(config.isValid());
        // The user's choice, where the engine keeps "Control Panel\desktop".
        ASSERT_TRUE(QDir(config.path()).mkpath("Control Panel"));
        QFile desktop(config.path() + "/Control Panel/desktop.conf");
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write("[General]\nScreenSaveUsePassword=1\n");
        desktop.close();
    }

    // Another program's window that reports every key it gets, focused.
    void StartOtherProgram()
    {
        other = &x.Start("stdbuf", {"-oL", "xev", "-name", "other-program"});
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] {
                return !x.XDoTool({"search", "--name", "other-program"}).isEmpty();
            },
            10s));
        otherWindow = x.XDoTool({"search", "--name", "other-program"}).split('\n').first();
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] {
                x.XDoTool({"windowactivate", otherWindow});
                return x.XDoTool({"getactivewindow"}) == otherWindow;
            },
            10s));
        // It does get keys while nothing holds the keyboard.
        x.XDoTool({"key", "b"});
        ASSERT_TRUE(XvfbSession::WaitFor([&] { return OtherGotKeys(); }, 5s))
            << "the other window saw no key";
    }

    QProcessEnvironment SaverEnvironment() const
    {
        QProcessEnvironment environment = x.Environment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        return environment;
    }

    // Its standard error is read by the test when it asks.
    QProcess& StartLockedSaver(QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        QProcess& saver = x.Start(LockTestEngine(), {"/s"}, SaverEnvironment(), channels);
        EXPECT_TRUE(XvfbSession::WaitFor([&] { return SaverWindowUp(); }, 15s)) << "no saver window";
        WaitForSaverFocus();
        return saver;
    }

    // Up once it has the keyboard focus: a key typed before may go nowhere.
    void WaitForSaverFocus()
    {
        XvfbSession::WaitFor(
            [&] {
                const QString saverWindow =
                    x.XDoTool({"search", "--onlyvisible", "--class", "vantroscreen"}).split('\n').first();
                return x.XDoTool({"getwindowfocus"}) == saverWindow;
            },
            5s);
    }

    // The attacker, a second client of the display (see attacker/LockAttacker.cpp).
    QProcess& StartAttacker(const QStringList& args)
    {
        return x.Start(vantro::test::BuildDir() + "/testing/lock-attacker", args);
    }

    bool SaverWindowUp() const
    {
        return !x.XDoTool({"search", "--onlyvisible", "--class", "vantroscreen"}).isEmpty();
    }

    QString Dialog() const
    {
        return x.XDoTool({"search", "--onlyvisible", "--name", kDialogTitle}).split('\n').first();
    }
    bool DialogUp() const { return !Dialog().isEmpty(); }
    // Up and with the keyboard focus: what is typed now goes into it.
    bool DialogReady() const
    {
        const QString dialog = Dialog();
        return !dialog.isEmpty() && x.XDoTool({"getwindowfocus"}) == dialog;
    }

    // The dialog's rectangle on the screen (x, y, width, height).
    QRect DialogGeometry() const
    {
        const QStringList shell = x.XDoTool({"getwindowgeometry", "--shell", Dialog()}).split('\n');
        const auto value = [&](const char* name) {
            return shell.filter(QRegularExpression(QString("^%1=").arg(name)))
                .value(0)
                .section('=', 1)
                .toInt();
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    // Whether the other window has been sent a key since the last call.
    bool OtherGotKeys()
    {
        otherOutput += other->readAllStandardOutput();
        const bool got = otherOutput.contains("KeyPress event");
        otherOutput.clear();
        return got;
    }

    bool InputHeld() const { return x.KeyboardHeldElsewhere() && x.PointerHeldElsewhere(); }

    XvfbSession x;
    QTemporaryDir config;
    QProcess* other = nullptr;
    QString otherWindow;
    QByteArray otherOutput;
};
