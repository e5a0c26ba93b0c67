// Started where there is no display to show anything on, every run mode says
// so in one line and ends, leaving nothing behind.
#include "PackedSaver.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

struct NoDisplayCase
{
    const char* name;
    const char* display; // nullptr: not set
    const char* waylandDisplay;
    const char* expected; // part of the line printed
};

TEST(NoDisplay, EveryRunModeSaysWhyInOneLineAndEndsWithStatus1)
{
    PackedSaver saver;
    saver.AddPicture("red.bmp", Qt::red, 32, 32);
    const QString path = saver.Pack("[Set]\r\n[Pictures]\r\nred.bmp=1\r\n");
    ASSERT_FALSE(path.isEmpty());

    const NoDisplayCase cases[] = {
        {"no DISPLAY", nullptr, nullptr, "DISPLAY is not set"},
        {"Wayland alone", nullptr, "wayland-0", "needs an X11 display"},
        {"unreachable", ":987", nullptr, "cannot open the X display \":987\""},
    };
    const QStringList modes[] = {{}, {"/c"}, {"/s"}, {"/p", "4242"}, {"/a", "4242"}};
    for (const NoDisplayCase& c : cases)
        for (const QStringList& mode : modes) {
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
