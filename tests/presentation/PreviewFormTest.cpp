// The preview forms on their own (no host window: embedding in a real one is
// checked end to end), and their placement and watch over a host the fake
// platform knows.
#include "support/FakePlatform.h"
#include "transition/ControlTestSupport.h"

#include "package/RunContext.h"
#include "presentation/HostEmbedding.h"
#include "presentation/PreviewForm.h"
#include "presentation/StaticPreviewForm.h"
#include "transition/TransitionControl.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace vantro::test {
namespace {

// Checks the preview forms without a real host window. HostEmbedding places a designed form over a
// host rectangle that the fake platform lists in its windows map, and it watches for that entry to
// vanish. PreviewForm runs a slideshow in preview mode. StaticPreviewForm shows one picture file
// or, when the file cannot be read, the saver's name. Each test gets a run context carrying the
// saver name, a temporary folder for picture files, and a fake platform whose window map stands
// for the hosts that exist.
class PreviewTest : public testing::Test
{
protected:
    // The damaged-picture test expects exactly this name in its fallback label.
    void SetUp() override { context.saverName = "Holiday Pictures"; }

    // Builds a path inside the temporary folder, which QTemporaryDir removes along with the
    // fixture.
    std::string Path(const QString& name) const { return dir.filePath(name).toStdString(); }

    RunContext context;
    QTemporaryDir dir;
    FakePlatform platform;
};

TEST_F(PreviewTest, TheFormCoversExactlyTheHostArea)
{
    // A host smaller and one larger than the designed form, wherever on the
    // screen: the form, a child of the host, always sits at the host's origin.
    for (const Rect& area : {Rect{300, 200, 452, 312}, Rect{0, 0, 640, 480}, Rect{10, 20, 90, 80}}) {
        // Host 77 exists only through this map entry, and the embedding takes the host's area from
        // the fake platform.
        platform.windows[77] = area;
        QWidget form;
        DesignPreviewForm(form);
        HostEmbedding host(form, platform, 77);
        host.PlaceOverHost();
        // The form is a child of the host, so its geometry is relative to the host. For the host
        // at 300,200 sized 452×312, the expected rectangle is 0,0,452,312 and not the screen
        // position.
        EXPECT_EQ(form.geometry(), QRect(0, 0, area.Width(), area.Height()));
    }
}

TEST_F(PreviewTest, WithoutAHostTheFormKeepsItsDesignedPlaceAndRunsTheShowInPreviewMode)
{
    PreviewForm form(context, platform);
    // Taken before show, so the check below proves that showing without a host moves nothing.
    const QPoint designed = form.pos();
    form.show();
    // 160×120 is the designed size; with no host, nothing resizes the form.
    EXPECT_EQ(form.size(), QSize(160, 120));
    EXPECT_EQ(form.pos(), designed);
    ASSERT_NE(form.CurrentSlideshow(), nullptr);
    ASSERT_NE(form.CurrentSlideshow()->Control(), nullptr);
    EXPECT_TRUE(form.CurrentSlideshow()->Options().previewMode);
    EXPECT_EQ(form.CurrentSlideshow()->Control()->geometry(), form.rect()) << "the show fills the form";
}

TEST_F(PreviewTest, TheWatchReportsTheHostGoneOnceAndOnlyThen)
{
    platform.windows[77] = Rect{0, 0, 152, 112};
    QWidget form;
    HostEmbedding host(form, platform, 77);
    int gone = 0;
    host.Watch([&] { ++gone; });
    // Three full watch periods with the host still listed must pass without a report.
    PumpFor(3 * HostEmbedding::kWatchIntervalMs);
    EXPECT_EQ(gone, 0);
    // Emptying the map is how the fake platform says host 77 no longer exists.
    platform.windows.clear();
    EXPECT_TRUE(WaitUntil([&] { return gone == 1; }, 5000));
    // Two more periods after the first report prove the callback does not fire again for the same
    // loss.
    PumpFor(2 * HostEmbedding::kWatchIntervalMs);
    EXPECT_EQ(gone, 1);
}

TEST_F(PreviewTest, AHostGoneBeforeTheWatchBeginsEndsThePreviewAtOnce)
{
    QWidget form;
    // Handle 78 was never put in the map, so the host is absent before Watch starts.
    HostEmbedding host(form, platform, 78);
    int gone = 0;
    host.Watch([&] { ++gone; });
    // Without waiting for the watch's first period.
    QCoreApplication::sendPostedEvents();
    // Only posted events were delivered and no timer time passed. The report must therefore come
    // from Watch itself or from an event it posted, not from the periodic check.
    EXPECT_EQ(gone, 1);
}

TEST_F(PreviewTest, TheStaticPictureIsStretchedIntoItsBox)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("static.png"))));
    StaticPreviewForm form(context, platform, Path("static.png"));
    form.show();
    // There is a 4-pixel margin on each side: 4 + 152 + 4 = 160 wide and 4 + 112 + 4 = 120 high.
    // The 30×20 picture is stretched to fill that box.
    EXPECT_EQ(form.pictureLabel_.geometry(), QRect(4, 4, 152, 112));
    EXPECT_FALSE(form.nameLabel_.isVisible());
    const QImage shown = form.grab().toImage();
    // (4,4) and (155,115) are the box's first and last pixels, while (2,2) and (157,117) lie in
    // the margin, which must stay black.
    EXPECT_EQ(shown.pixelColor(4, 4), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(155, 115), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(157, 117), QColor(Qt::black));
}

TEST_F(PreviewTest, ADamagedStaticPictureShowsTheSaversNameInWhiteBold)
{
    QFile damaged(QString::fromStdString(Path("static.jpg")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xFF\xD8 not really a picture");
    damaged.close();
    // These bytes cannot be decoded as a picture, so the form must fall back to the name label.
    StaticPreviewForm form(context, platform, Path("static.jpg"));
    form.show();
    EXPECT_TRUE(form.nameLabel_.isVisible());
    EXPECT_EQ(form.nameLabel_.text(), "Holiday Pictures");
    EXPECT_EQ(form.nameLabel_.pos(), QPoint(8, 8));
    EXPECT_TRUE(form.nameLabel_.font().bold());
    EXPECT_EQ(form.nameLabel_.font().pixelSize(), 13);
    const QImage shown = form.grab().toImage();
    // A single exactly white pixel anywhere in the label's area is enough; both loops stop at the
    // first one found.
    bool white = false;
    for (int x = 8; x < 8 + form.nameLabel_.width() && !white; ++x)
        for (int y = 8; y < 8 + form.nameLabel_.height() && !white; ++y)
            white = shown.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white) << "white letters on black";
}

} // namespace
} // namespace vantro::test
