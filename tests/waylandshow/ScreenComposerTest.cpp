/*
 * Tests ScreenComposer with one OutputScreen covering the primary screen's geometry. After Follow,
 * windows shown on that screen are composed into its picture, with a later-shown dialog above the
 * show. onComposed reports each composed region in screen-local coordinates, and only repainted
 * parts are composed again. Where no window lies, paintBackground fills the picture, and
 * DamageScreen has a region composed anew.
 */
#include "waylandshow/ScreenComposer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace vantro {
namespace {

// A frameless window painted in one colour.
class ColourWindow : public QWidget
{
public:
    ColourWindow(QColor colour, const QRect& geometry)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        // WA_OpaquePaintEvent tells Qt that paintEvent covers the whole window, so no background
        // is filled first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        colour_ = colour;
        setGeometry(geometry);
    }

    QColor colour_;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colour_); }
};

class ScreenComposerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen_ = QGuiApplication::primaryScreen()->geometry();
        composer_ = std::make_unique<ScreenComposer>(std::vector<OutputScreen>{{7, "test", screen_}});
        composer_->onComposed = [this](std::size_t, const QRegion& local) { composed_ += local; };
    }

    // Waits until the composer has composed something, and takes it.
    QRegion NextComposed()
    {
        // Cleared first so that only regions composed after this call count.
        composed_ = QRegion();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !composed_.isEmpty(); }, 5000)) << "nothing composed";
        // What else the same paint brought.
        QTest::qWait(50);
        return composed_;
    }

    // Reads screen 0's composed picture in screen-local pixels.
    QRgb Pixel(int x, int y) const { return composer_->Picture(0).pixel(x, y); }

    QRect screen_;
    std::unique_ptr<ScreenComposer> composer_;
    QRegion composed_;
};

TEST_F(ScreenComposerTest, ComposesTheShowUnderTheDialogAndOnlyWhatChangesAfterwards)
{
    ColourWindow show(Qt::red, screen_);
    ColourWindow dialog(Qt::blue, QRect(screen_.topLeft() + QPoint(100, 80), QSize(60, 40)));
    composer_->Follow();
    show.show();
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Pixel(10, 10) == qRgb(255, 0, 0) && Pixel(120, 100) == qRgb(0, 0, 255); }, 5000));
    // The dialog at (100,80) of size 60x40 covers x 100..159 and y 80..119. So (99,80) and
    // (160,120) lie just outside it and stay red, while (159,119) is its last pixel.
    EXPECT_EQ(Pixel(99, 80), qRgb(255, 0, 0));
    EXPECT_EQ(Pixel(159, 119), qRgb(0, 0, 255));
    EXPECT_EQ(Pixel(160, 120), qRgb(255, 0, 0));

    // A part of the show painted anew is all that is composed again.
    QTest::qWait(100);
    // The earlier wait lets the first composes settle, so they do not join the region checked
    // next.
    show.colour_ = Qt::green;
    show.update(QRect(300, 200, 16, 8));
    const QRegion changed = NextComposed();
    // Only the 16x8 update is composed; its neighbour at x 299 stays red.
    EXPECT_EQ(changed, QRegion(300, 200, 16, 8));
    EXPECT_EQ(Pixel(300, 200), qRgb(0, 255, 0));
    EXPECT_EQ(Pixel(299, 200), qRgb(255, 0, 0));

    // Gone, the dialog leaves the show where it was.
    dialog.hide();
    // Hiding the dialog must bring the red show back under where it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pixel(120, 100) == qRgb(255, 0, 0); }, 5000));
}

TEST_F(ScreenComposerTest, PaintsWhatLiesUnderTheWindowsWhereNoneIs)
{
    // Fills each rectangle of the uncovered region with a fixed colour; (40,40) lies outside the
    // 20x20 dialog at (10,10).
    composer_->paintBackground = [](std::size_t, QPainter& painter, const QRegion& local) {
        for (const QRect& r : local)
            painter.fillRect(r, QColor(10, 20, 30));
    };
    ColourWindow dialog(Qt::blue, QRect(screen_.topLeft() + QPoint(10, 10), QSize(20, 20)));
    composer_->Follow();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pixel(15, 15) == qRgb(0, 0, 255); }, 5000));
    EXPECT_EQ(Pixel(40, 40), qRgb(10, 20, 30));

    // Damage with no window change still has exactly that region composed again.
    composer_->DamageScreen(0, QRegion(0, 0, 4, 4));
    EXPECT_EQ(NextComposed(), QRegion(0, 0, 4, 4));
}

} // namespace
} // namespace vantro
