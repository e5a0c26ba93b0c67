// The effect-table routines of styles 128 to 150: the worked frames of a
// 640 x 480 picture at Step 4, P = 30, references built pixel by pixel for the
// rest, and the frames where a period or an extent comes out 0.

#include "effects/TableStyles.h"

#include "effects/BlindStyles.h"
#include "effects/Effects.h"
#include "effects/PushStyles.h"
#include "effects/RotatingShapes.h"
#include "effects/ShredStyles.h"
#include "effects/SweepStyles.h"
#include "raster/RasterCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <random>
#include <vector>

namespace vantro {
namespace {

using test::Mask;

constexpr Rect kWorked = Rect::FromSize(640, 480); // band 28, dx 192, dy 144 at Step 4, P = 30

FrameGeometry Geometry(int w, int h, int step, int progress)
{
    return EffectGeometry(Rect::FromSize(w, h), step, progress);
}

// Rectangles `count` times, each moved by (stepX, stepY) from the one before.
std::vector<Rect> Repeated(Rect first, int stepX, int stepY, int count)
{
    std::vector<Rect> rects;
    for (int k = 0; k < count; ++k)
        rects.push_back(first.Offset(k * stepX, k * stepY));
    return rects;
}

std::vector<Rect> Joined(std::vector<Rect> a, const std::vector<Rect>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame a routine draws from `old`, with the new picture `picture`.
Bitmap FrameOf(int style, const Bitmap& old, const Bitmap& picture, int step, int progress)
{
    Bitmap screen = old.Clone();
    DrawTableStyle(style, screen, picture, picture.Bounds(), step, progress);
    return screen;
}

Bitmap Noise(int w, int h, unsigned seed)
{
    std::mt19937 rng(seed);
    return test::RandomBitmap(rng, w, h);
}

Bitmap Transposed(const Bitmap& b)
{
    Bitmap t(b.Height(), b.Width());
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            t.SetPixel(y, x, b.Pixel(x, y));
    return t;
}

// Where two frames first differ, for a readable failure.
testing::AssertionResult SameFrame(const Bitmap& got, const Bitmap& expected)
{
    if (got.Width() != expected.Width() || got.Height() != expected.Height())
        return testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < got.Height(); ++y)
        for (int x = 0; x < got.Width(); ++x)
            if (got.Pixel(x, y) != expected.Pixel(x, y))
                return testing::AssertionFailure() << "first difference at " << x << "," << y;
    return testing::AssertionSuccess();
}

// --- pushes ------------------------------------------------------------------

TEST(TableStylesTest, PushCopiesOfTheWorkedFrame)
{
    const FrameGeometry g = EffectGeometry(kWorked, 4, 30);
    EXPECT_EQ(PushStyleCopies(128, g),
              (PushCopies{{192, 0, 640, 480}, {0, 0, 448, 480}, {0, 0, 192, 480}, {448, 0, 640, 480}}));
    EXPECT_EQ(PushStyleCopies(133, g),
              (PushCopies{{0, 0, 640, 336}, {0, 144, 640, 480}, {0, 336, 640, 480}, {0, 0, 640, 144}}));
}

// Column x of a frame `reached` pixels into a horizontal push, told pixel by
// pixel: which picture and which column of it shows there. A squeezed old
// frame is sampled by the stretch rule (2i + 1) * from div (2 * to).
struct Sample
{
    bool fromPicture;
    int column;
};

Sample PushSample(int style, int x, int w, int reached)
{
    const int kept = w - reached; // width left to the old frame
    const auto squeezed = [&](int i) { return int((2LL * i + 1) * w / (2LL * kept)); };
    switch (style) {
    case 128:
        return x < reached ? Sample{true, kept + x} : Sample{false, x - reached};
    case 129:
        return x < kept ? Sample{false, x + reached} : Sample{true, x - kept};
    case 130:
        return x < reached ? Sample{true, kept + x} : Sample{false, squeezed(x - reached)};
    default: // 131
        return x < kept ? Sample{false, squeezed(x)} : Sample{true, x - kept};
    }
}

struct Size
{
    int w, h;
};

// Odd sizes on purpose: the elongated ones make dx or dy 0 at low progress,
// and the tiny ones leave no pixel to spare.
const Size kOddSizes[] = {{1, 1}, {3, 3}, {2, 1}, {1, 2000}, {2000, 1}, {37, 23}, {23, 37}, {64, 64}};

TEST(TableStylesTest, HorizontalPushesMoveOrSqueezeTheOldFrameAndBringInTheLeadingEdge)
{
    for (const Size size : kOddSizes)
        for (const int progress : {1, 30, 50, 77, 99})
            for (int style = 128; style <= 131; ++style) {
                const Bitmap old = Noise(size.w, size.h, 1), picture = Noise(size.w, size.h, 2);
                const Bitmap frame = FrameOf(style, old, picture, 4, progress);
                const int reached = Geometry(size.w, size.h, 4, progress).dx;
                Bitmap expected(size.w, size.h);
                for (int y = 0; y < size.h; ++y)
                    for (int x = 0; x < size.w; ++x) {
                        const Sample s = PushSample(style, x, size.w, reached);
                        expected.SetPixel(x, y, (s.fromPicture ? picture : old).Pixel(s.column, y));
                    }
                EXPECT_TRUE(SameFrame(frame, expected))
                    << "style " << style << " " << size.w << "x" << size.h << " P " << progress;
            }
}

TEST(TableStylesTest, VerticalPushesAreTheHorizontalOnesTurnedByAQuarter)
{
    // Turning the picture exchanges dx and dy exactly, so style n + 4 on a
    // picture is style n on the turned picture, turned back.
    for (const Size size : kOddSizes)
        for (const int progress : {1, 30, 99})
            for (int style = 128; style <= 131; ++style) {
                const Bitmap old = Noise(size.w, size.h, 3), picture = Noise(size.w, size.h, 4);
                const Bitmap turned =
                    Transposed(FrameOf(style, Transposed(old), Transposed(picture), 4, progress));
                EXPECT_TRUE(SameFrame(FrameOf(style + 4, old, picture, 4, progress), turned))
                    << "style " << style + 4 << " " << size.w << "x" << size.h << " P " << progress;
            }
}

// --- regions: the worked frame ---------------------------------------------

TEST(TableStylesTest, RegionsOfTheWorkedFrame)
{
    const FrameGeometry g = EffectGeometry(kWorked, 4, 30);
    const std::vector<Rect> blindFromLeft = Repeated({0, 0, 57, 480}, 192, 0, 4);
    const struct
    {
        int style;
        std::vector<Rect> rects;
    } cases[] = {
        {136, Repeated({0, 0, 6, 480}, 22, 0, 30)},                         // q 22: the last slat at 638
        {137, Repeated({0, 0, 640, 5}, 0, 17, 29)},                         // q 17: the last slat at 476
        {138, blindFromLeft},                                               // at 0, 192, 384, 576
        {139, Repeated({583, 0, 640, 480}, -192, 0, 4)},                    // at 583, 391, 199, 7
        {145, Joined(Repeated({0, 6, 640, 10}, 0, 17, 28), blindFromLeft)}, // q 17, c 2
    };
    for (const auto& k : cases)
        EXPECT_EQ(TableStyleRegion(k.style, g, 30), Region::FromRects(k.rects)) << "style " << k.style;

    // hx 6, hy 5, g 14, cells 45 x 34: 225 rectangles 12 x 10, the first
    // centred on the top-left corner.
    std::vector<Rect> shred;
    for (int n = 0; n <= 14; ++n)
        for (int m = 0; m <= 14; ++m)
            shred.push_back({45 * m - 6, 34 * n - 5, 45 * m + 6, 34 * n + 5});
    EXPECT_EQ(TableStyleRegion(142, g, 30), Region::FromRects(shred));
}

TEST(TableStylesTest, BlindSlatsCloseUpAtTheEnd)
{
    const FrameGeometry g = EffectGeometry(kWorked, 4, 100);
    const Region whole(kWorked);
    EXPECT_EQ(TableStyleRegion(136, g, 100).Intersect(whole), whole);
    EXPECT_EQ(TableStyleRegion(137, g, 100).Intersect(whole), whole);
}

TEST(TableStylesTest, SweepOfTheWorkedFrame)
{
    constexpr double pi = std::numbers::pi;
    const std::vector<Point> points = SectorPoints(320, 240, 400, -pi / 2, 30 * pi / 50 - pi / 2, 30);
    ASSERT_EQ(points.size(), 31u);
    EXPECT_EQ(points[0], (Point{320, 240}));
    EXPECT_EQ(points[1], (Point{320, -160}));
    EXPECT_EQ(points[2], (Point{345, -159}));
    EXPECT_EQ(points[30], (Point{707, 339})); // 14.4 degrees past three o'clock
    EXPECT_EQ(TableStyleRegion(143, EffectGeometry(kWorked, 4, 30), 30), Region::FromPolygon(points));
}

TEST(TableStylesTest, SweepsStartEmptyAndOpenAThinWedgeEitherWay)
{
    for (const int style : {143, 144})
        EXPECT_TRUE(TableStyleRegion(style, EffectGeometry(kWorked, 4, 1), 1).IsEmpty()) << style;
    const Bitmap old = Noise(640, 480, 5), picture = Noise(640, 480, 6);
    EXPECT_TRUE(SameFrame(FrameOf(143, old, picture, 4, 1), old));

    // At P = 2 a wedge 3.6 degrees wide, right of twelve o'clock when
    // clockwise, left of it when anticlockwise.
    const Region clockwise = TableStyleRegion(143, EffectGeometry(kWorked, 4, 2), 2);
    const Region anticlockwise = TableStyleRegion(144, EffectGeometry(kWorked, 4, 2), 2);
    EXPECT_TRUE(clockwise.Contains(325, 0));
    EXPECT_FALSE(clockwise.Contains(315, 0));
    EXPECT_TRUE(anticlockwise.Contains(315, 0));
    EXPECT_FALSE(anticlockwise.Contains(325, 0));
}

TEST(TableStylesTest, RotatingShapesOfTheWorkedFrame)
{
    const FrameGeometry g = EffectGeometry(kWorked, 4, 30); // turned by 108 degrees
    const std::vector<Point> rectangle = {{418, 171}, {359, 354}, {222, 309}, {281, 126}};
    EXPECT_EQ(RotatingShapePoints(149, g, 30), rectangle);
    EXPECT_EQ(TableStyleRegion(149, g, 30), Region::FromPolygon(rectangle));

    const std::vector<Point> star = RotatingShapePoints(150, g, 30);
    ASSERT_EQ(star.size(), 8u);
    EXPECT_EQ(star[0], (Point{439, -125})); // from (-64, 240)
    EXPECT_EQ(TableStyleRegion(150, g, 30), Region::FromPolygon(star));
}

// --- regions: every size, against pixel-by-pixel references ------------------

// Whether pixel (x, y) of a w x h picture lies in the region of style 136..141
// or 145..148, told from the periods: a slat of t pixels starts every p pixels
// from the near edge (or ends every p pixels from the far edge).
bool InSlatPattern(int pos, int thickness, int period)
{
    return period > 0 && thickness > 0 && pos >= 0 && pos % period < thickness;
}

bool InBlind(int style, const FrameGeometry& g, int progress, int x, int y)
{
    const int wq = g.band > 0 ? g.w / g.band : 0, hq = g.band > 0 ? g.h / g.band : 0;
    switch (style) {
    case 136:
        return InSlatPattern(x, progress * wq / 100, wq);
    case 137:
        return InSlatPattern(y, progress * hq / 100, hq);
    case 138:
        return InSlatPattern(x, progress * g.dx / 100, g.dx);
    case 139:
        return InSlatPattern(g.w - 1 - x, progress * g.dx / 100, g.dx);
    case 140:
        return InSlatPattern(y, progress * g.dy / 100, g.dy);
    default: // 141
        return InSlatPattern(g.h - 1 - y, progress * g.dy / 100, g.dy);
    }
}

bool InRectangleSlide(int style, const FrameGeometry& g, int progress, int x, int y)
{
    const bool rows = style <= 146;
    const int q = g.band > 0 ? (rows ? g.h : g.w) / g.band : 0;
    const int c = progress * q / 200;
    const int pos = (rows ? y : x) - (q / 2 - c);
    return InSlatPattern(pos, 2 * c, q) || InBlind(style - 7, g, progress, x, y);
}

struct PatternCase
{
    Size size;
    int step;
};

const PatternCase kPatternCases[] = {
    {{160, 120}, 4},  // landscape
    {{120, 160}, 4},  // portrait: the height leads
    {{200, 150}, 10}, // a large step: few, wide periods
    {{97, 301}, 7},   // nothing divides evenly
    {{300, 20}, 4},   // elongated: dy 0 at low progress
    {{20, 10}, 1},    // band 0
    {{2000, 1}, 4},   // H / band 0
    {{1, 300}, 9},    // W / band 0
    {{45, 45}, 1},    // band 1 (rounded from 0.5)
};

TEST(TableStylesTest, SlatsAndStripesMatchTheirPeriodsPixelByPixel)
{
    for (const PatternCase& k : kPatternCases)
        for (const int progress : {1, 30, 64, 99})
            for (const int style : {136, 137, 138, 139, 140, 141, 145, 146, 147, 148}) {
                const FrameGeometry g = Geometry(k.size.w, k.size.h, k.step, progress);
                Mask expected(0, 0, k.size.w, k.size.h);
                for (int y = 0; y < k.size.h; ++y)
                    for (int x = 0; x < k.size.w; ++x)
                        expected.At(x, y) = IsBlindStyle(style) ? InBlind(style, g, progress, x, y)
                                                                : InRectangleSlide(style, g, progress, x, y);
                SCOPED_TRACE(testing::Message() << "style " << style << " " << k.size.w << "x" << k.size.h
                                                << " step " << k.step << " P " << progress);
                const Region inside = TableStyleRegion(style, g, progress)
                                          .Intersect(Region(Rect::FromSize(k.size.w, k.size.h)));
                test::ExpectRegionIs(inside, expected);
            }
}

TEST(TableStylesTest, ShredMatchesItsGridRectangleByRectangle)
{
    // The literal grid: (g + 1)^2 rectangles about the grid points, painted
    // one by one into a mask wider than the picture.
    for (const PatternCase& k : kPatternCases)
        for (const int progress : {1, 30, 64, 99}) {
            const FrameGeometry g = Geometry(k.size.w, k.size.h, k.step, progress);
            const int hx = g.band > 0 ? g.dx / g.band : 0, hy = g.band > 0 ? g.dy / g.band : 0;
            const int margin = std::max(hx, hy) + 1;
            Mask expected(-margin, -margin, k.size.w + 2 * margin, k.size.h + 2 * margin);
            if (g.band > 0) {
                const int cells = g.band > 1 ? g.band / 2 : 1;
                const int cw = g.w / cells, ch = g.h / cells;
                for (int n = 0; n <= cells; ++n)
                    for (int m = 0; m <= cells; ++m)
                        expected.AddRect({m * cw - hx, n * ch - hy, m * cw + hx, n * ch + hy});
            }
            SCOPED_TRACE(testing::Message()
                         << k.size.w << "x" << k.size.h << " step " << k.step << " P " << progress);
            test::ExpectRegionIs(RectangularShredRegion(g), expected);
        }
}

TEST(TableStylesTest, ShredOnALargePictureIsOneRectanglePerGridPoint)
{
    // 3840 x 2160 at Step 10, P = 50: band 427, g 213, cells 18 x 10, each
    // rectangle 8 x 4: 214 x 214 rectangles, none touching another.
    const Region shred = RectangularShredRegion(Geometry(3840, 2160, 10, 50));
    ASSERT_EQ(shred.Bands().size(), 214u);
    for (int n = 0; n < 214; ++n) {
        const Region::Band& band = shred.Bands()[std::size_t(n)];
        ASSERT_EQ(band.top, 10 * n - 2);
        ASSERT_EQ(band.bottom, 10 * n + 2);
        const std::span<const Region::Span> spans = shred.Spans(band);
        ASSERT_EQ(spans.size(), 214u);
        EXPECT_EQ(spans.front(), (Region::Span{-4, 4}));
        EXPECT_EQ(spans.back(), (Region::Span{18 * 213 - 4, 18 * 213 + 4}));
    }
}

TEST(TableStylesTest, NothingToRepeatDrawsNoSlats)
{
    const struct
    {
        int style;
        Size size;
        int step, progress;
    } cases[] = {
        {136, {20, 10}, 1, 50},   // band 0
        {137, {20, 10}, 1, 50},   // band 0
        {142, {20, 10}, 1, 50},   // band 0
        {137, {2000, 1}, 4, 50},  // H / band 0
        {136, {1, 2000}, 4, 50},  // W / band 0
        {145, {2000, 1}, 4, 1},   // H / band 0, and 1% of dx 20 is 0
        {138, {40, 30}, 4, 1},    // dx 0
        {139, {40, 30}, 4, 1},    // dx 0
        {140, {200, 2}, 4, 10},   // dy 0
        {141, {200, 2}, 4, 10},   // dy 0
        {148, {200, 2}, 100, 10}, // W / band 0 and dy 0
        {149, {40, 30}, 4, 1},    // dx 0: a shape of no area
        {150, {40, 30}, 4, 1},
    };
    for (const auto& k : cases) {
        const Bitmap old = Noise(k.size.w, k.size.h, 7), picture = Noise(k.size.w, k.size.h, 8);
        EXPECT_TRUE(SameFrame(FrameOf(k.style, old, picture, k.step, k.progress), old))
            << "style " << k.style << " " << k.size.w << "x" << k.size.h;
    }
}

// --- every style ---------------------------------------------------------------

TEST(TableStylesTest, RegionStylesShowTheNewPictureExactlyThroughTheirRegion)
{
    for (const Size size : kOddSizes)
        for (const int step : {1, 4, 100})
            for (const int progress : {1, 50, 99})
                for (int style = 136; style <= 150; ++style) {
                    const Bitmap old = Noise(size.w, size.h, 9), picture = Noise(size.w, size.h, 10);
                    const Region g =
                        TableStyleRegion(style, Geometry(size.w, size.h, step, progress), progress);
                    Bitmap expected = old.Clone();
                    for (int y = 0; y < size.h; ++y)
                        for (int x = 0; x < size.w; ++x)
                            if (g.Contains(x, y))
                                expected.SetPixel(x, y, picture.Pixel(x, y));
                    EXPECT_TRUE(SameFrame(FrameOf(style, old, picture, step, progress), expected))
                        << "style " << style << " " << size.w << "x" << size.h << " step " << step << " P "
                        << progress;
                }
}

TEST(TableStylesTest, TheTableDrawsTheSameFrameEveryTime)
{
    // Through the process's table, twice from the same screen: a routine
    // keeps nothing from one call to the next and draws no random numbers.
    const Bitmap old = Noise(123, 77, 11), picture = Noise(123, 77, 12);
    for (int style = kFirstTableStyle; style <= kLastStyle; ++style)
        for (const int progress : {13, 71}) {
            Bitmap first = old.Clone(), second = old.Clone();
            Effects[style].Routine(first, picture, picture.Bounds(), 4, progress);
            Effects[style].Routine(second, picture, picture.Bounds(), 4, progress);
            EXPECT_TRUE(SameFrame(first, second)) << "style " << style;
            EXPECT_TRUE(SameFrame(first, FrameOf(style, old, picture, 4, progress))) << "style " << style;
            EXPECT_FALSE(SameFrame(first, old)) << "style " << style << " drew nothing";
        }
}

TEST(TableStylesTest, FramesComposedStraightFromTheOldFrameAreTheRoutinesFrames)
{
    // Whatever the screen held before is overwritten everywhere, so a pixel
    // left out shows as noise.
    for (const auto& [w, h] : {std::pair{123, 77}, std::pair{64, 200}, std::pair{1, 9}, std::pair{7, 1}}) {
        const Bitmap old = Noise(w, h, 21), picture = Noise(w, h, 22), before = Noise(w, h, 23);
        for (int style = kFirstTableStyle; style <= kLastStyle; ++style)
            for (const int step : {1, 4, 100})
                for (const int progress : {1, 13, 50, 71, 99}) {
                    Bitmap screen = before.Clone();
                    ComposeTableStyle(style, screen, old, picture, picture.Bounds(), step, progress);
                    EXPECT_TRUE(SameFrame(screen, FrameOf(style, old, picture, step, progress)))
                        << "style " << style << " " << w << "x" << h << " step " << step << " P " << progress;
                }
    }
}

} // namespace
} // namespace vantro
