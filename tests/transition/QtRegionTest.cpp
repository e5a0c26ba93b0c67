// Qt's form of the region a frame changed: it must hold every pixel of it,
// in few rectangles, and not much more than it.
#include "transition/QtRegion.h"

#include "support/RegionArea.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vantro {
namespace {

long long Area(const QRegion& region)
{
    long long area = 0;
    for (const QRect& r : region)
        area += (long long)r.width() * r.height();
    return area;
}

Region Noise(int width, int height, int count)
{
    std::mt19937 random(7);
    RegionBuilder builder;
    for (int i = 0; i < count; ++i) {
        const int x = int(random() % unsigned(width)), y = int(random() % unsigned(height));
        builder.AddRect({x, y, x + 1, y + 1});
    }
    return builder.Build();
}

TEST(QtRegionTest, HoldsTheRegionInFewRectanglesAndLittleMore)
{
    // The ring an ellipse opening from a 4K screen's centre uncovers in one
    // frame of a hundred.
    const Region ring =
        Region::FromRoundRect(1920 - 980, 1080 - 550, 1920 + 980, 1080 + 550, 1764, 990)
            .Subtract(Region::FromRoundRect(1920 - 960, 1080 - 540, 1920 + 960, 1080 + 540, 1728, 972));
    const Rect blinds[] = {{0, 10, 400, 12}, {0, 40, 400, 42}, {0, 70, 400, 72}};
    struct Case
    {
        const char* what;
        Region region;
        int maxRects;
        double mostAreaRatio; // of what is repainted to the region's own
    };
    const Case cases[] = {
        {"few pieces stay as they are", Region::FromRects(blinds), 256, 1.0},
        {"a ring", ring, 256, 3.0},
        {"scattered pixels", Noise(400, 300, 5000), 256, 1e9},
        {"too few rectangles for runs", ring, 5, 1e9},
        {"empty", Region(), 256, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegion qt = ToQRegion(c.region, c.maxRects);
        EXPECT_LE(qt.rectCount(), c.maxRects);
        for (const Region::Band& band : c.region.Bands())
            for (const Region::Span& span : c.region.Spans(band))
                ASSERT_TRUE(
                    (QRegion(span.left, band.top, span.right - span.left, band.bottom - band.top) - qt)
                        .isEmpty())
                    << "a span at row " << band.top << " is left out";
        EXPECT_LE(double(Area(qt)), c.mostAreaRatio * double(test::RegionArea(c.region)))
            << double(Area(qt)) / double(test::RegionArea(c.region));
        EXPECT_EQ(qt.boundingRect(), QRect(c.region.Bounds().left, c.region.Bounds().top,
                                           c.region.Bounds().Width(), c.region.Bounds().Height()));
    }
}

} // namespace
} // namespace vantro
