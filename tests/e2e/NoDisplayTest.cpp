// Started where there is no display to show anything on, every run mode says
// so in one line and ends, leaving nothing behind.
#include "PackedSaver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace {

struct NoDisplayCase
{
    const char* name;
    const char* display; // nullptr: not set
    const char* waylandDisplay;
    const char* expected; // part of the line printed
    std::vector<QStringList> modes;
};

TEST(NoDisplay, EveryRunModeSaysWhyInOneLineAndEndsWithStatus1)
{
    PackedSaver saver;
    saver.AddPicture("red.bmp", Qt::red, 32, 32);
    const QString path = saver.Pack("[Set]\r\n[Pictures]\r\nred.bmp=1\r\n");
    ASSERT_FALSE(path.isEmpty());

    // Settings and full screen go to a Wayland compositor itself; the modes
    // that take another program's window need X11's window ids.
    const std::vector<QStringList> ownWindows = {{}, {"/c"}, {"/s"}};
    const std::vector<QStringList> hostWindows = {{"/p", "4242"}, {"/a", "4242"}};
    std::vector<QStringList> every = ownWindows;
    every.insert(every.end(), hostWindows.begin(), hostWindows.end());
    const NoDisplayCase cases[] = {
        {"no DISPLAY", nullptr, nullptr, "DISPLAY is not set", every},
        {"Wayland gone", nullptr, "wayland-gone", "cannot connect to the Wayland display", ownWindows},
        {"Wayland without XWayland", nullptr, "wayland-gone", "needs an X11 display", hostWindows},
        {"unreachable", ":987", nullptr, "cannot open the X display \":987\"", every},
    };
    for (const NoDisplayCase& c : cases)
        for (const QStringList& mode : c.modes) {
            SCOPED_TRACE(std::string(c.name) + " " + mode.join(' ').toStdString());
            QTemporaryDir runtime;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                environment.remove(name);
            environment.insert("XDG_RUNTIME_DIR", runtime.path());
            if (c.display)
                environment.insert("DISPLAY", c.display);
            if (c.waylandDisplay)
                environment.insert("WAYLAND_DISPLAY", c.waylandDisplay);
            QProcess run;
            run.setProcessEnvironment(environment);
            run.start(path, mode);
            ASSERT_TRUE(run.waitForFinished(15000));
            const QString err = QString::fromLocal8Bit(run.readAllStandardError());
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << "no abort";
            EXPECT_EQ(run.exitCode(), 1);
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
            EXPECT_TRUE(err.startsWith("Show.scr: ")) << err.toStdString();
            EXPECT_TRUE(err.contains(c.expected)) << err.toStdString();
            EXPECT_TRUE(FilesIn(runtime.path() + "/Qorvex").isEmpty())
                << FilesIn(runtime.path() + "/Qorvex").join(' ').toStdString();
        }
}

} // namespace
