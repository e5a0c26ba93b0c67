// A packed saver on two monitors of a real X server: the second monitor's
// cover shows what the saver window shows, picture after picture.
#include "PackedSaver.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <cstdlib>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool Near(QRgb pixel, QColor colour)
{
    return std::abs(qRed(pixel) - colour.red()) < 40 && std::abs(qGreen(pixel) - colour.green()) < 40 &&
           std::abs(qBlue(pixel) - colour.blue()) < 40;
}

// A mirrored saver of a red and then a blue picture of the first monitor's
// size, each shown for seconds; the path of the packed saver.
QString RedThenBlueSaver(PackedSaver& saver, int seconds)
{
    saver.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
    saver.AddPicture("blue.bmp", Qt::blue, kWidth, kHeight);
    return saver.Pack(QString("[Set]\r\nImageInterval=%1\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n"
                              "ImageSameMonitor=1\r\nImageSequence=0\r\n[Pictures]\r\nred.bmp=1\r\n"
                              "blue.bmp=1\r\n")
                          .arg(seconds));
}

TEST(MonitorCover, TheSecondMonitorMirrorsTheSaverWindowPictureAfterPicture)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an X server with several monitors (the dummy video driver) needs root";
    XvfbSession x{kWidth, kHeight, false, 2};
    ASSERT_TRUE(x.IsRunning()) << "the X server with two monitors did not start";

    PackedSaver saver;
    const QString path = RedThenBlueSaver(saver, 2);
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

TEST(MonitorCover, APartOfTheSaverWindowUnderAnotherWindowIsMirroredOnceItIsUncovered)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an X server with several monitors (the dummy video driver) needs root";
    XvfbSession x{kWidth, kHeight, false, 2};
    ASSERT_TRUE(x.IsRunning()) << "the X server with two monitors did not start";
    PackedSaver saver;
    const QString path = RedThenBlueSaver(saver, 5);
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    const auto shows = [&](QPoint spot, QColor colour, std::chrono::milliseconds timeout = 15s) {
        return XvfbSession::WaitFor(
            [&] {
                const QImage screen = x.Screenshot();
                return !screen.isNull() && Near(screen.pixel(spot), colour);
            },
            timeout);
    };
    ASSERT_TRUE(shows(QPoint(kWidth + 10, 10), Qt::red)) << "the cover never showed the first picture";

    // A grey window that no window manager handles, over the middle of the
    // saver window, while the next picture comes.
    xcb_connection_t* connection = xcb_connect(x.Display().toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t above = xcb_generate_id(connection);
    const std::uint32_t values[] = {0x808080, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, above, screen->root, 100, 80, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, above);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    ASSERT_EQ(run.state(), QProcess::Running);

    EXPECT_TRUE(shows(QPoint(kWidth + 10, 10), Qt::blue)) << "the cover never showed the next picture";
    const QImage covered = x.Screenshot();
    EXPECT_FALSE(Near(covered.pixel(kWidth + 160, 120), QColor(0x80, 0x80, 0x80)))
        << "the cover shows the window above the saver window";

    xcb_destroy_window(connection, above);
    xcb_disconnect(connection);
    // Well before the next picture: the covers ask again at every step.
    EXPECT_TRUE(shows(QPoint(kWidth + 160, 120), Qt::blue, 2s))
        << "the uncovered part never reached the cover";
}

// A picture whose every pixel differs from its neighbours: a mirror off by
// one pixel shows.
QImage DistinctPixels(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x & 0xff, ((x >> 8) << 7) | (y & 0x7f), y & 0xff));
    return picture;
}

TEST(MonitorCover, ASmallerSecondMonitorShowsTheSaverWindowScaledPixelByPixel)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an X server with several monitors (the dummy video driver) needs root";
    XvfbSession x{kWidth, kHeight, false, 2};
    ASSERT_TRUE(x.IsRunning()) << "the X server with two monitors did not start";
    // Scales whose fixed-point form is exact, so that every pixel can be
    // held to the stretching copy's rule; at 2:1 every target pixel's centre
    // falls on an edge between two source pixels.
    constexpr int kCoverWidth = 160, kCoverHeight = 160;
    ASSERT_TRUE(x.SetMonitorSize(1, kCoverWidth, kCoverHeight));

    PackedSaver saver;
    const QImage picture = DistinctPixels(kWidth, kHeight);
    saver.AddPicture("pixels.bmp", picture);
    const QString path = saver.Pack("[Set]\r\nImageInterval=2\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n"
                                    "ImageSameMonitor=1\r\n[Pictures]\r\npixels.bmp=1\r\n");
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    ASSERT_EQ(run.state(), QProcess::Running);

    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            return !screen.isNull() &&
                   screen.pixel(kWidth / 2, kHeight / 2) == picture.pixel(kWidth / 2, kHeight / 2);
        },
        20s))
        << "the saver window never showed the picture";
    // Each pixel of the cover is the saver window's pixel nearest to its
    // centre, with no blend of neighbours.
    QPoint wrong;
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            for (int coverY = 0; coverY < kCoverHeight; ++coverY)
                for (int coverX = 0; coverX < kCoverWidth; ++coverX) {
                    const QPoint from((2 * coverX + 1) * kWidth / (2 * kCoverWidth),
                                      (2 * coverY + 1) * kHeight / (2 * kCoverHeight));
                    if (screen.pixel(kWidth + coverX, coverY) != screen.pixel(from)) {
                        wrong = QPoint(coverX, coverY);
                        return false;
                    }
                }
            return true;
        },
        5s))
        << "the cover's pixel " << wrong.x() << "," << wrong.y() << " is not the saver window's";
}

TEST(MonitorCover, AMonitorSwitchedOnDuringTheRunGetsItsCover)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "an X server with several monitors (the dummy video driver) needs root";
    XvfbSession x{kWidth, kHeight, false, 2};
    ASSERT_TRUE(x.IsRunning()) << "the X server with two monitors did not start";
    ASSERT_TRUE(x.Xrandr({"--output", "DUMMY1", "--off"}));

    PackedSaver saver;
    const QString path = RedThenBlueSaver(saver, 60);
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    ASSERT_TRUE(XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            return !screen.isNull() && Near(screen.pixel(kWidth / 2, kHeight / 2), Qt::red);
        },
        20s))
        << "the saver window never showed the picture";

    ASSERT_TRUE(x.Xrandr({"--output", "DUMMY1", "--mode", QString("%1x%2_test").arg(kWidth).arg(kHeight),
                          "--pos", QString("%1x0").arg(kWidth)}));
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            return screen.width() >= 2 * kWidth &&
                   Near(screen.pixel(kWidth + kWidth / 2, kHeight / 2), Qt::red);
        },
        3s))
        << "the monitor switched on does not mirror the saver window";
    EXPECT_EQ(run.state(), QProcess::Running);
}

} // namespace
