// The preview switch: a packed saver drawing inside a small host window that
// the test makes, as the desktop's display settings would, and ending when
// that window is destroyed.
#include "PackedSaver.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace std::chrono_literals;

namespace {

// The host's preview area on screen.
const QRect kHostArea(50, 40, 152, 112);

class Preview : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        connection = xcb_connect(x.Display().toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(connection), 0);
        saver.AddPicture("red.bmp", Qt::red, 320, 240);
    }

    void TearDown() override
    {
        if (connection)
            xcb_disconnect(connection);
    }

    void Sync()
    {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    // A grey window at kHostArea that no window manager handles.
    xcb_window_t MakeHost()
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t values[] = {0x808080, 1};
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, std::int16_t(kHostArea.x()),
                          std::int16_t(kHostArea.y()), std::uint16_t(kHostArea.width()),
                          std::uint16_t(kHostArea.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(connection, window);
        Sync();
        return window;
    }

    void DestroyHost(xcb_window_t window)
    {
        xcb_destroy_window(connection, window);
        Sync();
    }

    // Every pixel of the rectangle (screen coordinates) has that colour.
    static bool Filled(const QImage& screen, const QRect& area, QColor colour)
    {
        if (screen.isNull())
            return false;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (screen.pixelColor(x, y) != colour)
                    return false;
        return true;
    }

    QString WorkFolder() const { return x.Environment().value("XDG_RUNTIME_DIR") + "/Qorvex"; }

    QProcess& StartPreview(const QString& settings, xcb_window_t host)
    {
        const QString path = saver.Pack(settings);
        EXPECT_FALSE(path.isEmpty());
        return x.Start(path, {"/p", QString::number(host)});
    }

    void ExpectEndsWithItsHost(QProcess& run, xcb_window_t host)
    {
        ASSERT_EQ(run.state(), QProcess::Running);
        DestroyHost(host);
        EXPECT_TRUE(run.waitForFinished(3000)) << "the preview outlived its host's window";
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_TRUE(FilesIn(WorkFolder()).isEmpty()) << FilesIn(WorkFolder()).join(' ').toStdString();
    }

    XvfbSession x{320, 240};
    xcb_connection_t* connection = nullptr;
    PackedSaver saver;
};

TEST_F(Preview, TheLiveShowDrawsInsideTheHostsWindowAndEndsWithIt)
{
    const xcb_window_t host = MakeHost();
    QProcess& run = StartPreview("[Set]\r\nEffectSpeed2=1\r\n[Pictures]\r\nred.bmp=1\r\n", host);
    // The preview pads every picture with a frame in the background colour,
    // which leaves a line or two of it along the area's top and left edges.
    const QRect picture = kHostArea.adjusted(2, 2, 0, 0);
    QImage screen;
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            screen = x.Screenshot();
            return Filled(screen, picture, Qt::red);
        },
        15s))
        << "the host's area was not covered by the picture";
    // The form reaches beyond the host's area, but only the area shows it.
    EXPECT_FALSE(Filled(screen, QRect(kHostArea.right() + 2, kHostArea.top(), 4, 4), Qt::red));
    EXPECT_FALSE(Filled(screen, QRect(kHostArea.left(), kHostArea.bottom() + 2, 4, 4), Qt::red));
    ExpectEndsWithItsHost(run, host);
}

TEST_F(Preview, TheStaticPictureFillsItsBoxNearTheHostsCorner)
{
    saver.AddPicture("static.png", Qt::green, 30, 20);
    const xcb_window_t host = MakeHost();
    QProcess& run = StartPreview(
        "[Set]\r\nBuild_UseStaticPreview=1\r\nBuild_StaticImage=static.png\r\n[Pictures]\r\nred.bmp=1\r\n",
        host);
    const QRect box = QRect(4, 4, 152, 112).translated(kHostArea.topLeft()).intersected(kHostArea);
    QImage screen;
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            screen = x.Screenshot();
            return Filled(screen, box, Qt::green);
        },
        15s));
    EXPECT_TRUE(Filled(screen, QRect(kHostArea.topLeft(), QSize(4, 4)), Qt::black)) << "black around the box";
    ExpectEndsWithItsHost(run, host);
}

} // namespace
