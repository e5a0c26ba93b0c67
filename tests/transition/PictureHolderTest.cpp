// The picture holder: graphic, bitmap copy and change notification.

#include "transition/loading/PictureHolder.h"
#include "transition/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace vantro {
namespace {

// One holder goes from empty through bitmap assignment, QImage assignment, copying and Clear. Each
// Assign and Clear raises OnChange exactly once.
TEST(PictureHolderTest, EveryChangeNotifiesAndRefreshesTheBitmap)
{
    PictureHolder p;
    int changes = 0;
    p.OnChange = [&] { ++changes; };
    EXPECT_FALSE(p.HasGraphic());
    EXPECT_TRUE(p.AsBitmap().IsEmpty());

    p.Assign(test::PatternBitmap(3, 2, 1));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(p.AsBitmap() == test::PatternBitmap(3, 2, 1));
    EXPECT_EQ(test::PixelOf(p.Graphic(), 2, 1), test::PatternBitmap(3, 2, 1).Pixel(2, 1));

    // A QImage with transparency: its bitmap is drawn over black.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 255));
    image.setPixel(1, 0, qRgba(200, 200, 200, 0));
    p.Assign(image);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(p.Width(), 2);
    EXPECT_EQ(p.AsBitmap().Pixel(0, 0), MakeColor(10, 20, 30));
    // The second pixel has alpha 0, so its stored grey 200 is lost and it becomes black.
    EXPECT_EQ(p.AsBitmap().Pixel(1, 0), kBlack);

    PictureHolder copy;
    copy.Assign(p);
    EXPECT_TRUE(copy.AsBitmap() == p.AsBitmap());
    // Assigning from p fires only copy's own OnChange, which is unset here.
    EXPECT_EQ(changes, 2) << "the source is not notified";

    p.Clear();
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(p.HasGraphic());
    EXPECT_TRUE(p.AsBitmap().IsEmpty());
    // Clearing p leaves the copy's graphic in place.
    EXPECT_TRUE(copy.HasGraphic()) << "copies are independent";
}

} // namespace
} // namespace vantro
