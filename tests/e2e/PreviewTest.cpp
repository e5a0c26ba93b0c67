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
    // The preview pads every picture to the area's size in the background
    // colour, along the area's top and left edges: the picture keeps its
    // shape, 149 x 112 here, which leaves three columns and a row of it.
    const QRect picture = kHostArea.adjusted(3, 1, 0, 0);
    QImage screen;
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            screen = x.Screenshot();
            return Filled(screen, picture, Qt::red);
        },
        15s))
        << "the host's area was not covered by the picture";
    // Nothing of the show spills beyond the host's area.
    EXPECT_FALSE(Filled(screen, QRect(kHostArea.right() + 2, kHostArea.top(), 4, 4), Qt::red));
    EXPECT_FALSE(Filled(screen, QRect(kHostArea.left(), kHostArea.bottom() + 2, 4, 4), Qt::red));
    ExpectEndsWithItsHost(run, host);
}

// The preview's own window, the host's one child, is as large as the host,
// and the picture's outermost columns and rows show inside the host's area:
// a form larger than the host would fit the picture to its own size and lose
// them beyond the host's right and bottom edges.
TEST_F(Preview, TheLiveShowFitsTheHostSoThePicturesEdgesShow)
{
    // Red with a thin blue band along the right and bottom edges; fitted to
    // the host it keeps three or four pixels of each band.
    QImage edged(320, 240, QImage::Format_RGB32);
    edged.fill(Qt::red);
    constexpr int kBand = 8;
    for (int row = 0; row < edged.height(); ++row)
        for (int column = 0; column < edged.width(); ++column)
            if (column >= edged.width() - kBand || row >= edged.height() - kBand)
                edged.setPixelColor(column, row, Qt::blue);
    saver.AddPicture("edged.png", edged);
    const xcb_window_t host = MakeHost();
    QProcess& run = StartPreview("[Set]\r\nEffectSpeed2=1\r\n[Pictures]\r\nedged.png=1\r\n", host);

    const auto blueIn = [](const QImage& screen, const QRect& area) {
        for (int row = area.top(); row <= area.bottom(); ++row)
            for (int column = area.left(); column <= area.right(); ++column)
                if (const QColor c = screen.pixelColor(column, row); c.blue() > 200 && c.red() < 60)
                    return true;
        return false;
    };
    // The last few columns at mid height and the last few rows at mid width.
    const QRect rightEdge(kHostArea.right() - 5, kHostArea.center().y() - 10, 6, 20);
    const QRect bottomEdge(kHostArea.center().x() - 10, kHostArea.bottom() - 5, 20, 6);
    QImage screen;
    EXPECT_TRUE(XvfbSession::WaitFor(
        [&] {
            screen = x.Screenshot();
            return !screen.isNull() && blueIn(screen, rightEdge) && blueIn(screen, bottomEdge) &&
                   screen.pixelColor(kHostArea.center()) == QColor(Qt::red);
        },
        15s))
        << "the picture's right or bottom edge is cut off";

    const auto tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, host), nullptr);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(xcb_query_tree_children_length(tree), 1);
    const xcb_window_t preview = xcb_query_tree_children(tree)[0];
    std::free(tree);
    const auto geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, preview), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(QRect(geometry->x, geometry->y, geometry->width, geometry->height),
              QRect(QPoint(0, 0), kHostArea.size()));
    std::free(geometry);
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
