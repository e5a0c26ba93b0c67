// What the transition control paints: background modes, the shown picture
// plain, centred, stretched and fitted, transparency, and the area a frame
// invalidates.

#include "effects/PixelStyles.h"
#include "raster/RasterOps.h"
#include "transition/ControlTestSupport.h"
#include "transition/TransitionControl.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace vantro {
namespace {

using test::PatternBitmap;
using test::PixelOf;
using test::Render;

constexpr Color kFill = MakeColor(10, 20, 30);

// A control of the given client size that shows `picture` (composed in one
// frame by style 0, Execute returning at its end).
std::unique_ptr<TransitionControl> ShowingControl(int width, int height, Bitmap picture)
{
    auto c = std::make_unique<TransitionControl>();
    c->SetAutoSize(false);
    c->resize(width, height);
    c->SetColor(kFill);
    c->SetThreaded(false);
    c->SetStyle(0);
    c->Picture().Assign(std::move(picture));
    c->Execute();
    return c;
}

// A manual control, Execute returning at the end, showing nothing yet, at geometry in
// window, which is shown and has painted it once.
void ShowManualControl(QWidget& window, const QRect& geometry, TransitionControl*& c)
{
    c = new TransitionControl(&window);
    c->SetAutoSize(false);
    c->setGeometry(geometry);
    c->SetColor(kFill);
    c->SetThreaded(false);
    c->SetManual(true);
    c->SetStyle(0);
    window.show();
    ASSERT_TRUE(test::WaitUntil([&] { return window.isVisible(); }));
    test::PumpFor(20);
}

// Expects the whole rendered image to match expected(x, y).
template <typename F> void ExpectPixels(const QImage& image, F expected)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(PixelOf(image, x, y), expected(x, y)) << "at " << x << "," << y;
}

int StretchSource(int i, int srcSize, int dstSize)
{
    return ((2 * i + 1) * srcSize) / (2 * dstSize);
}

TEST(ControlPaintTest, PlainPictureSitsAtTheTopLeftOverTheColour)
{
    const Bitmap picture = PatternBitmap(5, 4);
    auto c = ShowingControl(8, 6, picture.Clone());
    ExpectPixels(Render(*c), [&](int x, int y) { return x < 5 && y < 4 ? picture.Pixel(x, y) : kFill; });
}

TEST(ControlPaintTest, CentredPictureLargerThanTheClientIsCroppedOnBothSides)
{
    const struct
    {
        int cw, ch, pw, ph, ox, oy;
    } cases[] = {
        {6, 4, 10, 8, -2, -2},
        // Odd differences halve toward zero: (5 - 8) / 2 = -1.
        {5, 3, 8, 6, -1, -1},
        // Smaller than the client: a frame of the colour around it.
        {9, 7, 4, 2, 2, 2},
    };
    for (const auto& k : cases) {
        const Bitmap picture = PatternBitmap(k.pw, k.ph);
        auto c = ShowingControl(k.cw, k.ch, picture.Clone());
        c->SetCenter(true);
        ExpectPixels(Render(*c), [&](int x, int y) {
            const int px = x - k.ox, py = y - k.oy;
            return picture.Bounds().Contains(px, py) ? picture.Pixel(px, py) : kFill;
        });
    }
}

TEST(ControlPaintTest, StretchCoversTheClient)
{
    const Bitmap picture = PatternBitmap(4, 3);
    auto c = ShowingControl(11, 7, picture.Clone());
    c->SetStretch(true);
    ExpectPixels(Render(*c), [&](int x, int y) {
        return picture.Pixel(StretchSource(x, 4, 11), StretchSource(y, 3, 7));
    });
}

TEST(ControlPaintTest, StretchFineFitsThePictureKeepingItsShape)
{
    const struct
    {
        int cw, ch, pw, ph;
        Rect fitted;
    } cases[] = {
        {8, 4, 4, 4, {2, 0, 6, 4}}, // the height limits
        {6, 9, 4, 2, {0, 3, 6, 6}}, // the width limits
        {9, 9, 3, 3, {0, 0, 9, 9}}, // enlarged
    };
    for (const auto& k : cases) {
        const Bitmap picture = PatternBitmap(k.pw, k.ph);
        auto c = ShowingControl(k.cw, k.ch, picture.Clone());
        c->SetStretch(true);
        c->SetStretchFine(true);
        const Rect f = k.fitted;
        ExpectPixels(Render(*c), [&](int x, int y) {
            if (!f.Contains(x, y))
                return kFill;
            return picture.Pixel(StretchSource(x - f.left, k.pw, f.Width()),
                                 StretchSource(y - f.top, k.ph, f.Height()));
        });
    }
}

TEST(ControlPaintTest, BackgroundPictureByMode)
{
    const Bitmap bg = PatternBitmap(3, 2, 50);
    TransitionControl c;
    c.SetAutoSize(false);
    c.resize(8, 5);
    c.SetColor(kFill);
    c.BgPicture().Assign(bg.Clone());

    c.SetBgMode(BackgroundMode::Tiled);
    ExpectPixels(Render(c), [&](int x, int y) { return bg.Pixel(x % 3, y % 2); });

    c.SetBgMode(BackgroundMode::Stretched);
    ExpectPixels(Render(c),
                 [&](int x, int y) { return bg.Pixel(StretchSource(x, 3, 8), StretchSource(y, 2, 5)); });

    // Centred at ((8 - 3) / 2, (5 - 2) / 2) = (2, 1).
    c.SetBgMode(BackgroundMode::Centered);
    ExpectPixels(Render(c), [&](int x, int y) {
        return x >= 2 && x < 5 && y >= 1 && y < 3 ? bg.Pixel(x - 2, y - 1) : kFill;
    });

    c.SetBgMode(BackgroundMode::None);
    ExpectPixels(Render(c), [&](int, int) { return kFill; });
}

TEST(ControlPaintTest, ShownPictureLiesOverTheBackgroundPicture)
{
    const Bitmap picture = PatternBitmap(3, 3);
    const Bitmap bg = PatternBitmap(2, 2, 80);
    auto c = ShowingControl(6, 4, picture.Clone());
    c->BgPicture().Assign(bg.Clone());
    ExpectPixels(Render(*c),
                 [&](int x, int y) { return x < 3 && y < 3 ? picture.Pixel(x, y) : bg.Pixel(x % 2, y % 2); });
}

TEST(ControlPaintTest, TransparentColourLetsWhatIsBehindShowThrough)
{
    const Color key = MakeColor(0, 255, 0);
    Bitmap picture = PatternBitmap(4, 4);
    picture.SetPixel(1, 2, key);
    auto c = ShowingControl(4, 4, picture.Clone());
    c->SetTransparentColor(key);
    c->SetTransparentMode(true);
    EXPECT_FALSE(c->testAttribute(Qt::WA_OpaquePaintEvent));
    const Color behind = MakeColor(255, 0, 255);
    ExpectPixels(Render(*c, Qt::magenta),
                 [&](int x, int y) { return x == 1 && y == 2 ? behind : picture.Pixel(x, y); });
    c->SetTransparentMode(false);
    EXPECT_TRUE(c->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_EQ(PixelOf(Render(*c, Qt::magenta), 1, 2), key);
}

// Gathers the areas a widget is asked to paint.
struct PaintWatch : QObject
{
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

TEST(ControlPaintTest, FrameRepaintsOnlyTheChangedAreaAtOnce)
{
    // Style 2 at progress 50 of a 20 x 10 picture draws into (0, 0, 10, 10);
    // stretched twice as wide that is (0, 0, 20, 10) of the client.
    auto c = std::make_unique<TransitionControl>();
    c->SetAutoSize(false);
    c->resize(40, 10);
    c->SetStretch(true);
    c->SetThreaded(false);
    c->SetManual(true);
    c->SetStyle(2);
    c->Picture().Assign(PatternBitmap(20, 10));
    c->show();
    ASSERT_TRUE(test::WaitUntil([&] { return c->isVisible(); }));
    test::PumpFor(20);

    PaintWatch watch;
    c->installEventFilter(&watch);
    c->Execute();
    c->SetProgress(50);
    // Painted synchronously, before any event is processed.
    EXPECT_EQ(watch.painted.boundingRect(), QRect(0, 0, 20, 10));
    c->removeEventFilter(&watch);
    c->Stop();
}

TEST(ControlPaintTest, ARevealRepaintsOnlyTheStripItUncovered)
{
    // Style 58 uncovers the picture from the left behind a rounded edge:
    // from 40 to 50 percent only a curved strip changes, about a tenth of
    // the picture, plain or centred.
    for (const bool centre : {false, true}) {
        SCOPED_TRACE(centre ? "centred" : "plain");
        auto c = std::make_unique<TransitionControl>();
        c->SetAutoSize(false);
        c->resize(200, 60);
        c->SetCenter(centre);
        c->SetThreaded(false);
        c->SetManual(true);
        c->SetStyle(58);
        c->Picture().Assign(PatternBitmap(160, 40));
        c->show();
        ASSERT_TRUE(test::WaitUntil([&] { return c->isVisible(); }));
        test::PumpFor(20);
        c->Execute();
        c->SetProgress(40);

        PaintWatch watch;
        c->installEventFilter(&watch);
        c->SetProgress(50);
        const QPoint corner = centre ? QPoint(20, 10) : QPoint(0, 0);
        EXPECT_FALSE(watch.painted.isEmpty());
        EXPECT_TRUE(QRect(corner, QSize(160, 40)).contains(watch.painted.boundingRect()))
            << "outside the picture";
        int area = 0;
        for (const QRect& r : watch.painted)
            area += r.width() * r.height();
        EXPECT_LE(area, 160 * 40 / 5) << "more than the strip";
        c->removeEventFilter(&watch);
        c->Stop();
    }
}

} // namespace
} // namespace vantro

namespace vantro {
namespace {

// The part of the window's backing store that the control covers.
QImage OnScreen(QWidget& control)
{
    QBackingStore* store = control.window()->backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image)
        return {};
    const auto* image = static_cast<const QImage*>(device);
    if (image == nullptr)
        return {};
    return image->copy(QRect(control.mapTo(control.window(), QPoint(0, 0)), control.size()));
}

// Frame after frame only the changed area is painted; the window must show
// what a whole paint shows, with the control away from the window's corner
// and part of it beyond the window's edge.
TEST(ControlPaintTest, ThePixelsOnScreenAreThoseOfAWholePaintFrameAfterFrame)
{
    for (const int style : {5, 58, 84, 118, 120}) {
        SCOPED_TRACE("style " + std::to_string(style));
        QWidget window;
        window.resize(50, 30);
        TransitionControl* c = nullptr;
        ASSERT_NO_FATAL_FAILURE(ShowManualControl(window, QRect(7, 3, 40, 30), c));
        c->SetCenter(true);
        c->Picture().Assign(PatternBitmap(30, 20, 1));
        c->Execute();
        c->repaint();
        c->SetStyle(TransitionStyle(style));
        c->Picture().Assign(PatternBitmap(26, 24, 90));
        c->Execute();
        for (int progress = 10; progress <= 100; progress += 15) {
            c->SetProgress(std::uint8_t(progress));
            QImage shown = OnScreen(*c);
            ASSERT_FALSE(shown.isNull()) << "no backing store image";
            // Only the window's part of the control is on screen.
            const QRect visible = QRect(QPoint(0, 0), c->size()) & QRect(QPoint(0, 0), QSize(43, 27));
            const QImage whole = Render(*c);
            for (int y = visible.top(); y <= visible.bottom(); ++y)
                for (int x = visible.left(); x <= visible.right(); ++x)
                    ASSERT_EQ(PixelOf(shown, x, y), PixelOf(whole, x, y))
                        << "at " << x << "," << y << " progress " << progress;
        }
        c->Stop();
    }
}

// A cross-fade or turn frame is made on its way into the window, straight
// from the two pictures; a paint that cannot take it so (a stretched picture,
// a scaled target), and a stop in the middle, write it into the shown frame
// first. Each way shows the frame composed.
TEST(ControlPaintTest, APixelFrameMadeOnItsWayToTheWindowIsTheFrameComposed)
{
    for (const auto& [style, stretch] :
         {std::pair{118, false}, std::pair{118, true}, std::pair{120, false}, std::pair{121, true}}) {
        SCOPED_TRACE("style " + std::to_string(style) +
                     (stretch ? ", stretched to its own size" : ", plain"));
        QWidget window;
        window.resize(30, 20);
        TransitionControl* c = nullptr;
        ASSERT_NO_FATAL_FAILURE(ShowManualControl(window, QRect(0, 0, 30, 20), c));
        const Bitmap first = PatternBitmap(30, 20, 1), second = PatternBitmap(30, 20, 90);
        c->Picture().Assign(first.Clone());
        c->Execute();
        c->SetProgress(100);
        c->Stop();
        c->SetStretch(stretch);
        c->SetStyle(TransitionStyle(style));
        c->Picture().Assign(second.Clone());
        c->Execute();
        for (const int progress : {37, 61}) {
            c->SetProgress(progress);
            Bitmap expected(30, 20);
            ComposePixelFrame(expected, PixelFrame{style, &first, &second, progress});
            const auto expectShown = [&](const char* when) {
                const QImage shown = OnScreen(*c);
                ASSERT_FALSE(shown.isNull()) << "no backing store image";
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 30; ++x)
                        ASSERT_EQ(PixelOf(shown, x, y), expected.Pixel(x, y))
                            << when << " at " << x << "," << y << " progress " << progress;
            };
            expectShown("shown");
            if (progress == 37) {
                // A scaled target takes the frame through the buffer.
                QImage doubled(60, 40, QImage::Format_RGB32);
                doubled.fill(Qt::magenta);
                {
                    QPainter painter(&doubled);
                    painter.scale(2, 2);
                    c->render(&painter);
                }
                for (int y = 0; y < 20; ++y)
                    for (int x = 0; x < 30; ++x)
                        ASSERT_EQ(PixelOf(doubled, 2 * x + 1, 2 * y + 1), expected.Pixel(x, y))
                            << "scaled at " << x << "," << y;
            }
            if (progress == 61) {
                c->Stop();
                c->repaint();
                expectShown("stopped");
                // The next transition starts from the frame shown.
                c->SetStyle(TransitionStyle(style));
                c->Picture().Assign(first.Clone());
                c->Execute();
                c->SetProgress(50);
                const Bitmap shownBefore = expected.Clone();
                ComposePixelFrame(expected, PixelFrame{style, &shownBefore, &first, 50});
                expectShown("next");
            }
        }
        c->Stop();
    }
}

// A scaled target that paints only the margin around a centred picture,
// while a turn's frame is still to be made, gets the margin; the picture
// then comes as composed.
TEST(ControlPaintTest, AScaledPaintOfTheMarginAloneWhileAFrameIsPendingGetsTheMargin)
{
    const Bitmap first = PatternBitmap(30, 20, 1), second = PatternBitmap(30, 20, 90);
    auto c = ShowingControl(40, 30, first.Clone());
    c->SetCenter(true);
    Render(*c); // the next transition starts from what was painted
    c->SetManual(true);
    c->SetStyle(120);
    c->Picture().Assign(second.Clone());
    c->Execute();
    c->SetProgress(37);
    const auto renderDoubled = [&](const QRegion& area) {
        QImage doubled(80, 60, QImage::Format_RGB32);
        doubled.fill(Qt::magenta);
        QPainter painter(&doubled);
        painter.scale(2, 2);
        c->render(&painter, QPoint(), area);
        return doubled;
    };
    const QImage margin = renderDoubled(QRegion(0, 0, 40, 5));
    for (int x = 0; x < 40; ++x)
        ASSERT_EQ(PixelOf(margin, 2 * x + 1, 5), kFill) << "margin at " << x;
    Bitmap expected(30, 20);
    ComposePixelFrame(expected, PixelFrame{120, &first, &second, 37});
    const QImage whole = renderDoubled(QRegion(0, 0, 40, 30));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(PixelOf(whole, 2 * (x + 5) + 1, 2 * (y + 5) + 1), expected.Pixel(x, y))
                << "picture at " << x << "," << y;
    c->Stop();
}

// Paints take the shown picture straight to the window; the buffer the next
// transition starts from must still hold it.
TEST(ControlPaintTest, TheNextTransitionStartsFromThePicturePaintedBefore)
{
    QWidget window;
    window.resize(12, 10);
    TransitionControl* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowManualControl(window, QRect(0, 0, 12, 10), c));
    c->SetStyle(1);
    const Bitmap first = PatternBitmap(12, 10, 3);
    c->Picture().Assign(first.Clone());
    c->Execute();
    for (int p = 10; p <= 100; p += 10)
        c->SetProgress(p); // each frame painted at once, straight from the picture
    c->Stop();

    // Half way through a cross-fade every pixel mixes the first picture
    // with the second.
    const Bitmap second = PatternBitmap(12, 10, 77);
    c->SetStyle(118);
    c->Picture().Assign(second.Clone());
    c->Execute();
    c->SetProgress(50);
    const QImage shown = OnScreen(*c);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const Color a = first.Pixel(x, y), b = second.Pixel(x, y);
            const auto mix = [](int u, int v) { return std::uint8_t(u * 50 / 100 + v * 50 / 100); };
            ASSERT_EQ(PixelOf(shown, x, y), MakeColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                                                      mix(BlueOf(a), BlueOf(b))))
                << x << "," << y;
        }
    c->Stop();
}

TEST(ControlPaintTest, ScaledAndOtherTargetsGetTheSamePixels)
{
    const Bitmap picture = PatternBitmap(6, 5);
    auto c = ShowingControl(8, 6, picture.Clone());
    const QImage direct = Render(*c);
    QImage packed(c->size(), QImage::Format_RGB888);
    packed.fill(Qt::magenta);
    c->render(&packed);
    QImage doubled(c->size() * 2, QImage::Format_RGB32);
    doubled.fill(Qt::magenta);
    {
        QPainter painter(&doubled);
        painter.scale(2, 2);
        c->render(&painter);
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            ASSERT_EQ(PixelOf(packed, x, y), PixelOf(direct, x, y)) << x << "," << y;
            ASSERT_EQ(PixelOf(doubled, 2 * x + 1, 2 * y + 1), PixelOf(direct, x, y)) << x << "," << y;
        }
}

} // namespace
} // namespace vantro
