// A packed saver on two monitors of a real X server: the second monitor's
// cover shows what the saver window shows, picture after picture.
#include "PackedSaver.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool Near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

TEST(MonitorCover, TheSecondMonitorMirrorsTheSaverWindowPictureAfterPicture)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an X server with several monitors (the dummy video driver) needs root";
    XvfbSession x{kWidth, kHeight, false, 2};
    ASSERT_TRUE(x.IsRunning()) << "the X server with two monitors did not start";

    PackedSaver saver;
    saver.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
    saver.AddPicture("blue.bmp", Qt::blue, kWidth, kHeight);
    const QString path = saver.Pack("[Set]\r\nImageInterval=2\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n"
                                    "ImageSameMonitor=1\r\nImageSequence=0\r\n[Pictures]\r\nred.bmp=1\r\n"
                                    "blue.bmp=1\r\n");
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    ASSERT_EQ(run.state(), QProcess::Running);

    // Each picture in turn fills the first monitor and then, within the
    // covers' 25 ms steps, the same place on the second.
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        SCOPED_TRACE(colour.name().toStdString());
        ASSERT_TRUE(XvfbSession::WaitFor(
            [&] {
                const QImage screen = x.Screenshot();
                return !screen.isNull() && Near(screen.pixel(kWidth / 2, kHeight / 2), colour);
            },
            20s))
            << "the saver window never showed the picture";
        QImage screen;
        EXPECT_TRUE(XvfbSession::WaitFor(
            [&] {
                screen = x.Screenshot();
                for (const QPoint p :
                     {QPoint(5, 5), QPoint(kWidth / 2, kHeight / 2), QPoint(kWidth - 5, kHeight - 5)})
                    if (screen.pixel(p) != screen.pixel(p + QPoint(kWidth, 0)))
                        return false;
                return true;
            },
            5s))
            << "the second monitor does not show what the first shows";
        EXPECT_TRUE(Near(screen.pixel(kWidth + kWidth / 2, kHeight / 2), colour));
    }
}

} // namespace
