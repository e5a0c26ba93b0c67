// Placement over one or several monitors, and the covers that mirror the
// saver window onto the monitors after the first.
#include "SaverWindowFixture.h"
#include "support/FakePlatform.h"

#include "presentation/FullscreenForm.h"
#include "presentation/MonitorCover.h"
#include "transition/TransitionControl.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vantro::test {
namespace {

// Rect holds edges, so these monitors are 640x480, 320x240 and 800x600 side by side; together they
// span 0..1760 across and 0..600 down.
const std::vector<Monitor> kThreeMonitors = {
    {Rect{0, 0, 640, 480}},
    {Rect{640, 0, 960, 240}},
    {Rect{960, 0, 1760, 600}},
};

QRect ToQRect(const Rect& r)
{
    // Turns edges into a size: {640, 0, 960, 240} becomes QRect(640, 0, 320, 240).
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Stands in for the picture inside the saver window: four coloured quarters.
class Quarters : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Halves round down, and the right and bottom quarters take what is left, so an odd width
        // or height still leaves no pixel unpainted.
        const int w = width() / 2;
        const int h = height() / 2;
        painter.fillRect(0, 0, w, h, Qt::red);
        painter.fillRect(w, 0, width() - w, h, Qt::green);
        painter.fillRect(0, h, w, height() - h, Qt::blue);
        painter.fillRect(w, h, width() - w, height() - h, Qt::white);
    }
};

class MonitorCoversTest : public SaverWindowTest
{
protected:
    // Starts the form with standIn filling it in place of the slideshow's
    // picture.
    static void StartWithStandIn(FullscreenForm& form, QWidget* standIn)
    {
        auto* layout = new QVBoxLayout(&form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(standIn);
        form.Start();
        form.findChild<TransitionControl*>()->hide();
        layout->activate();
    }

    static void Refuse(FullscreenForm& form)
    {
        // Every exit attempt is refused, so the run cannot end through the password check.
        form.VerifyPassword = [](WindowHandle, bool) { return false; };
    }
};

TEST_F(MonitorCoversTest, OneMonitorGetsNoCover)
{
    FakePlatform platform;
    FullscreenForm form(context, platform);
    form.Start();
    EXPECT_TRUE(form.Covers().empty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.windowState().testFlag(Qt::WindowFullScreen));
}

TEST_F(MonitorCoversTest, EveryFurtherMonitorGetsACoverAtItsPlace)
{
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    form.Start();

    ASSERT_EQ(form.Covers().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        MonitorCover* cover = form.Covers()[i];
        // Cover i sits on monitor i + 1; the first monitor holds the saver window itself.
        EXPECT_EQ(cover->geometry(), ToQRect(kThreeMonitors[i + 1].bounds));
        EXPECT_TRUE(cover->isVisible());
        EXPECT_TRUE(cover->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(cover->windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    form.Start();
    EXPECT_EQ(form.Covers().size(), 2u) << "covers are made once";
}

TEST_F(MonitorCoversTest, ACoverMirrorsTheSaverWindowScaledToItsOwnSize)
{
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    StartWithStandIn(form, new Quarters);
    ASSERT_EQ(form.Covers().size(), 2u);

    for (MonitorCover* cover : form.Covers()) {
        SCOPED_TRACE(cover->width());
        const QImage before = cover->grab().toImage();
        // Before any copy the cover shows plain black, not the source.
        EXPECT_EQ(before.pixelColor(before.width() / 4, before.height() / 4), QColor(Qt::black))
            << "black before the first copy";

        cover->MirrorStep();
        const QImage after = cover->grab().toImage();
        ASSERT_EQ(after.size(), cover->size());
        const int w = after.width();
        const int h = after.height();
        // The quarter points fall inside each coloured quarter at any cover size, e.g. (80, 60)
        // and (240, 60) on a 320x240 cover.
        EXPECT_EQ(after.pixelColor(w / 4, h / 4), QColor(Qt::red));
        EXPECT_EQ(after.pixelColor(3 * w / 4, h / 4), QColor(Qt::green));
        EXPECT_EQ(after.pixelColor(w / 4, 3 * h / 4), QColor(Qt::blue));
        EXPECT_EQ(after.pixelColor(3 * w / 4, 3 * h / 4), QColor(Qt::white));
        // The whole source lands on the whole cover: its corners are the
        // source's corners.
        EXPECT_EQ(after.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(after.pixelColor(w - 1, h - 1), QColor(Qt::white));
    }
}

// A stand-in picture that counts how often it is painted and can change colour.
class CountedPicture : public QWidget
{
public:
    QColor colour = Qt::red;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};

TEST_F(MonitorCoversTest, ACoverCopiesAgainOnlyAfterTheSaverWindowPainted)
{
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    auto* picture = new CountedPicture;
    StartWithStandIn(form, picture);
    // No events are processed from here on: the covers' own timers stay
    // quiet and only the calls below copy.
    QCoreApplication::processEvents();
    MonitorCover* cover = form.Covers().at(0);

    cover->MirrorStep();
    ASSERT_EQ(cover->grab().toImage().pixelColor(10, 10), QColor(Qt::red));
    // Copying renders the source, so the paint count is taken after the first copy and later
    // copies must leave it unchanged.
    const int paints = picture->paints;
    for (int tick = 0; tick < 5; ++tick)
        cover->MirrorStep();
    EXPECT_EQ(picture->paints, paints) << "a picture that stands still is not copied again";

    picture->colour = Qt::green;
    // repaint paints at once, which is the change the next MirrorStep must pick up.
    picture->repaint();
    cover->MirrorStep();
    EXPECT_EQ(cover->grab().toImage().pixelColor(10, 10), QColor(Qt::green));
    const int afterChange = picture->paints;
    cover->MirrorStep();
    // The copy's own render of the source also paints it; that paint must not count as a new
    // change, or every step would copy again.
    EXPECT_EQ(picture->paints, afterChange) << "the copy's own paint of the source is no change";
}

// A stand-in picture that keeps the regions it was asked to paint and where
// the pixels went.
class RecordedPicture : public QWidget
{
public:
    QColor colour = Qt::red;
    std::vector<std::pair<QRegion, QPaintDevice*>> painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // Keeping the device tells paints into the saver window apart from paints into a cover's
        // backing store.
        painted.emplace_back(event->region(), painter.paintEngine()->paintDevice());
        painter.fillRect(rect(), colour);
    }
};

TEST_F(MonitorCoversTest, ACoverRedrawsOnlyWhatTheSaverWindowChanged)
{
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    auto* picture = new RecordedPicture;
    StartWithStandIn(form, picture);
    // The covers take up the saver window's first paints before the change.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::processEvents();
        for (MonitorCover* cover : form.Covers())
            cover->MirrorStep();
    }
    QCoreApplication::processEvents();

    const QRect changed(100, 100, 40, 40);
    picture->colour = Qt::green;
    picture->update(changed);
    QCoreApplication::processEvents();
    for (MonitorCover* cover : form.Covers()) {
        SCOPED_TRACE(cover->width());
        picture->painted.clear();
        cover->MirrorStep();
        QCoreApplication::processEvents();
        // The paints into the cover's own pixels.
        std::vector<QRect> mirrored;
        for (const auto& [region, device] : picture->painted)
            if (device == cover->backingStore()->paintDevice())
                mirrored.push_back(region.boundingRect());
        ASSERT_FALSE(mirrored.empty()) << "the change is mirrored";
        for (const QRect& r : mirrored)
            EXPECT_TRUE(changed.adjusted(-2, -2, 2, 2).contains(r))
                << "only the changed part is painted again, not " << r.width() << "x" << r.height();
        // What the cover holds now, not a fresh grab of it.
        const QImage& shown = *static_cast<QImage*>(cover->backingStore()->paintDevice());
        // The centre of the change is scaled by the cover's share of the saver window; e.g. (119,
        // 119) lands at (59, 59) on a cover half the window's size.
        const QPoint spot(changed.center().x() * cover->width() / form.width(),
                          changed.center().y() * cover->height() / form.height());
        EXPECT_EQ(shown.pixelColor(spot), QColor(Qt::green))
            << "the change lands where it is in the saver window";
        // A corner away from the change keeps the old red.
        EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red)) << "and nowhere else";
    }

    // A cover's paint of the saver window is no change for the other covers.
    picture->painted.clear();
    // Several rounds with events in between show that one cover's copy is not taken as a change by
    // another cover.
    for (int round = 0; round < 3; ++round) {
        for (MonitorCover* cover : form.Covers())
            cover->MirrorStep();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(picture->painted.empty()) << "a picture that stands still is not painted again";
}

TEST_F(MonitorCoversTest, ASaverWindowThatGoesAwayTakesItsCoversAlong)
{
    FakePlatform platform(kThreeMonitors);
    // Held by a unique_ptr so the form can be destroyed partway through the test.
    auto form = std::make_unique<FullscreenForm>(context, platform);
    form->Start();
    ASSERT_EQ(form->Covers().size(), 2u);
    QPointer<MonitorCover> cover = form->Covers()[0];
    form.reset();
    DeleteFreedWindows();
    // The QPointer goes null once the freed windows are deleted, which shows the cover went with
    // its form.
    EXPECT_TRUE(cover.isNull());

    // A cover whose source went first has nothing to copy and stays black.
    auto source = std::make_unique<QWidget>();
    // The source is deleted before the cover ever copies from it.
    MonitorCover stray(*source, context.settings);
    source.reset();
    stray.resize(40, 30);
    stray.MirrorStep();
    EXPECT_EQ(stray.grab().toImage().pixelColor(20, 15), QColor(Qt::black));
}

TEST_F(MonitorCoversTest, SeveralMonitorsWithoutMirroringGetOneSpanningWindow)
{
    context.settings.ImageSameMonitor = false;
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    form.Start();
    EXPECT_TRUE(form.Covers().empty());
    // Every monitor's every pixel: the third one is taller than the first.
    EXPECT_EQ(form.geometry(), QRect(0, 0, 1760, 600));
    // A window spanning several monitors is sized by geometry, not set to full screen.
    EXPECT_FALSE(form.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(MonitorCoversTest, AClickOnACoverEndsTheRunAndTheCoverOutlivesItsOwnEvent)
{
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    form.VerifyPassword = [](WindowHandle, bool) { return true; };
    form.Start();
    ASSERT_EQ(form.Covers().size(), 2u);
    QPointer<MonitorCover> clicked = form.Covers()[1];
    QPointer<MonitorCover> other = form.Covers()[0];

    // The global point 965 is five pixels into the third monitor, which starts at 960, so it falls
    // on Covers()[1].
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(965, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(clicked->windowHandle(), &press);

    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Covers().empty());
    // The form has already dropped its covers and hidden them, but the clicked cover must still
    // exist while Qt delivers its event; deletion is deferred.
    ASSERT_FALSE(clicked.isNull()) << "Qt still delivers the event to the cover's window";
    EXPECT_FALSE(clicked->isVisible());
    EXPECT_FALSE(other->isVisible());
    // Only deleting the freed windows destroys both covers.
    DeleteFreedWindows();
    EXPECT_TRUE(clicked.isNull());
    EXPECT_TRUE(other.isNull());
}

TEST_F(MonitorCoversTest, ARefusedExitKeepsTheCovers)
{
    FakePlatform platform(kThreeMonitors);
    FullscreenForm form(context, platform);
    Refuse(form);
    form.Start();
    // The global point 645 lies on the second monitor, so the right-click hits Covers()[0].
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(645, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.Covers().at(0)->windowHandle(), &press);
    // With the password refused, the form stays shown and keeps both covers.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Covers().size(), 2u);
}

} // namespace
} // namespace vantro::test
