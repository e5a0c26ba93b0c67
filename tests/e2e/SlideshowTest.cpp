// The slideshow of a packed saver, full screen on a virtual display, watched
// through screenshots and through the work folder it extracts into.
#include "PackedSaver.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Settings for a show in file order at the fastest speed, with two plain
// styles (a wipe and a fade) that never show the background.
QString Settings(int intervalSeconds, const QString& more = {})
{
    return QString("[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nImageInterval=%1\r\nuseeffects=1,118,\r\n")
               .arg(intervalSeconds) +
           more + "[Pictures]\r\nred.bmp=1\r\ngreen.bmp=1\r\nblue.bmp=1\r\n";
}

// The one colour that every sampled pixel has, or an invalid colour when the
// screen shows more than one.
QColor SolidColour(const QImage& screen)
{
    if (screen.isNull())
        return {};
    const QRgb first = screen.pixel(0, 0) & 0xFFFFFF;
    for (int y = 0; y < screen.height(); y += 7)
        for (int x = 0; x < screen.width(); x += 7)
            if ((screen.pixel(x, y) & 0xFFFFFF) != first)
                return {};
    return QColor(first);
}

// Between two of the pure pictures every pixel is one of them or a blend of
// the two, whose channels add up to 255; a frame that starts from the black
// background (or shows it) is darker.
bool HasDarkPixel(const QImage& screen)
{
    for (int y = 0; y < screen.height(); y += 3)
        for (int x = 0; x < screen.width(); x += 3) {
            const QRgb p = screen.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) < 200)
                return true;
        }
    return false;
}

class Slideshow : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.IsRunning()) << "Xvfb did not start";
        saver.AddPicture("red.bmp", Qt::red, kWidth, kHeight);
        saver.AddPicture("green.bmp", Qt::green, kWidth, kHeight);
        saver.AddPicture("blue.bmp", Qt::blue, kWidth, kHeight);
    }

    QString WorkFolder() const { return x.Environment().value("XDG_RUNTIME_DIR") + "/Qorvex"; }

    // Waits until the whole screen shows that colour.
    bool WaitForColour(QColor colour, std::chrono::milliseconds timeout)
    {
        return XvfbSession::WaitFor([&] { return SolidColour(x.Screenshot()) == colour; }, timeout);
    }

    XvfbSession x{kWidth, kHeight};
    PackedSaver saver;
};

TEST_F(Slideshow, ShowsThePicturesInOrderWithoutABlackFrameBetweenThem)
{
    const QString path = saver.Pack(Settings(1));
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    ASSERT_TRUE(WaitForColour(Qt::red, 15s)) << "the first picture never filled the screen";

    const std::vector<QColor> pictures{Qt::red, Qt::green, Qt::blue};
    std::vector<QColor> shown{Qt::red};
    bool darkBetween = false;
    XvfbSession::WaitFor(
        [&] {
            const QImage screen = x.Screenshot();
            darkBetween = darkBetween || HasDarkPixel(screen);
            // A fade passes through other plain colours on its way.
            const QColor solid = SolidColour(screen);
            if (std::count(pictures.begin(), pictures.end(), solid) == 1 && solid != shown.back())
                shown.push_back(solid);
            return shown.size() >= 4;
        },
        20s);
    const std::vector<QColor> expected{Qt::red, Qt::green, Qt::blue, Qt::red};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(darkBetween) << "each transition starts from the picture on screen";
    EXPECT_EQ(run.state(), QProcess::Running);
}

TEST_F(Slideshow, ExtractsEachPictureOnlyWhenItsTurnComesAndCleansUpOnAKey)
{
    const QString path = saver.Pack(Settings(2));
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    const QStringList names{"red.bmp", "green.bmp", "blue.bmp"};
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i].toStdString());
        ASSERT_TRUE(WaitForColour(colours[i], 15s));
        const QStringList present = FilesIn(WorkFolder());
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(present.contains(names[j]), j <= i) << present.join(' ').toStdString();
    }

    x.XDoTool({"key", "a"});
    ASSERT_TRUE(run.waitForFinished(5000)) << "a key must end the run";
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_TRUE(FilesIn(WorkFolder()).isEmpty()) << FilesIn(WorkFolder()).join(' ').toStdString();
}

TEST_F(Slideshow, BrokenAndMissingFirstPicturesDoNotKeepTheGoodOneFromComing)
{
    PackedSaver damaged;
    damaged.AddFile("a.jpg", "this text is no picture");
    damaged.AddPicture("good.png", Qt::green, kWidth, kHeight);
    const QString path = damaged.Pack("[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nImageInterval=1\r\n"
                                      "[Pictures]\r\na.jpg=1\r\nnot-packed.jpg=1\r\ngood.png=1\r\n");
    ASSERT_FALSE(path.isEmpty());
    QProcess& run = x.Start(path, {"/s"});
    EXPECT_TRUE(WaitForColour(Qt::green, 15s)) << "the good picture never came";
    EXPECT_EQ(run.state(), QProcess::Running);
}

// A display whose desktop asks for twice the pixels per point, as HiDPI
// desktops tell programs through the X resources.
void SetDotsPerInch(const XvfbSession& x, int dpi)
{
    xcb_connection_t* connection = xcb_connect(x.Display().toLatin1().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(resources.size()), resources.data());
    // A round trip: the property is set before the saver starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

TEST_F(Slideshow, OnAHighDensityScreenEveryDevicePixelOfThePictureIsShown)
{
    // One-pixel checks: any scaling up from fewer pixels would blur or double them.
    QImage checks(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x0 = 0; x0 < kWidth; ++x0)
            checks.setPixel(x0, y, (x0 + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
    PackedSaver fine;
    fine.AddPicture("checks.png", checks);
    const QString path =
        fine.Pack("[Set]\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n[Pictures]\r\nchecks.png=1\r\n");
    ASSERT_FALSE(path.isEmpty());
    SetDotsPerInch(x, 192);

    x.Start(path, {"/s"});
    QImage screen;
    const bool same = XvfbSession::WaitFor(
        [&] {
            screen = x.Screenshot().convertToFormat(QImage::Format_RGB32);
            return screen == checks;
        },
        15s);
    EXPECT_TRUE(same) << "pixel (1,0) on screen: " << std::hex << (screen.isNull() ? 0 : screen.pixel(1, 0));
}

} // namespace
