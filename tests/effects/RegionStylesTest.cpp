#include "effects/RegionStyles.h"

#include "RegionMask.h"
#include "raster/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantro {
namespace {

std::vector<int> RegionStyles()
{
    std::vector<int> styles;
    for (int style = 0; style <= 150; ++style)
        if (IsRegionStyle(style))
            styles.push_back(style);
    return styles;
}

bool IsRandomStyle(int style)
{
    return (style >= 65 && style <= 68) || (style >= 76 && style <= 79) || (style >= 100 && style <= 109) ||
           style >= 123;
}

Region ClipOf(int style, int w, int h, int progress, int step = 4)
{
    const std::optional<Region> clip =
        RegionStyleClip(style, EffectGeometry(Rect::FromSize(w, h), step, progress), progress);
    EXPECT_TRUE(clip.has_value()) << "style " << style;
    return clip.value_or(Region());
}

TEST(RegionStylesTest, OnlyTheRegionStylesAreRegionStyles)
{
    EXPECT_EQ(RegionStyles().size(), 65u);
    EXPECT_FALSE(IsRegionStyle(57));
    EXPECT_TRUE(IsRegionStyle(58));
    EXPECT_TRUE(IsRegionStyle(117));
    EXPECT_FALSE(IsRegionStyle(118));
    EXPECT_FALSE(IsRegionStyle(122));
    EXPECT_TRUE(IsRegionStyle(123));
    EXPECT_TRUE(IsRegionStyle(127));
    EXPECT_FALSE(IsRegionStyle(128));
}

// Every style's region lies in the picture, on ordinary and on degenerate
// pictures, at every progress and step: drawing through it never needs more
// clipping, and no size makes a builder divide by zero or run away.
TEST(RegionStylesTest, RegionsStayInThePictureOnAnySize)
{
    SetRandomSeed(1);
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 2000}, {2000, 1}, {3, 3},
                                         {7, 5}, {0, 0},    {0, 10},   {97, 61}};
    for (const auto& [w, h] : sizes)
        for (const int style : RegionStyles())
            for (const int progress : {0, 1, 33, 50, 99, 100})
                for (const int step : {1, 100}) {
                    const Region clip = ClipOf(style, w, h, progress, step);
                    if (!clip.IsEmpty()) {
                        ASSERT_TRUE(w > 0 && h > 0 &&
                                    Rect::FromSize(w, h).Intersect(clip.Bounds()) == clip.Bounds())
                            << "style " << style << " on " << w << "x" << h << " at " << progress;
                    }
                }
}

// At the end every style reveals the whole picture by its own region, except
// the few whose shapes leave a seam there (the last frame draws the picture
// whole anyway): 68, 79 and 109 on odd sizes only, so none of them here.
TEST(RegionStylesTest, TheWholePictureAtTheEnd)
{
    SetRandomSeed(2);
    for (const int style : RegionStyles())
        for (const auto& [w, h] : {std::pair{640, 480}, std::pair{480, 640}})
            EXPECT_EQ(ClipOf(style, w, h, 100), Region(Rect::FromSize(w, h)))
                << "style " << style << " " << w;
}

// The styles without random numbers only ever grow.
TEST(RegionStylesTest, FixedStylesGrowWithProgress)
{
    for (const int style : RegionStyles()) {
        if (IsRandomStyle(style))
            continue;
        for (const auto& [w, h] : {std::pair{96, 60}, std::pair{54, 90}}) {
            RegionMask before(Region(), w, h);
            for (int progress = 0; progress <= 100; progress += 2) {
                const RegionMask now(ClipOf(style, w, h, progress), w, h);
                ASSERT_TRUE(Within(before, now))
                    << "style " << style << " " << w << "x" << h << " at " << progress;
                before = now;
            }
        }
    }
}

// One seed fixes the frame; without reseeding, the next frame draws anew.
TEST(RegionStylesTest, RandomStylesDrawAfreshEveryFrame)
{
    for (const int style : RegionStyles()) {
        if (!IsRandomStyle(style))
            continue;
        SetRandomSeed(77);
        const Region first = ClipOf(style, 400, 300, 40);
        const Region second = ClipOf(style, 400, 300, 40);
        SetRandomSeed(77);
        EXPECT_EQ(ClipOf(style, 400, 300, 40), first) << "style " << style;
        EXPECT_NE(second, first) << "style " << style;
    }
}

struct SideCase
{
    int style;
    Point in;
    Point out;
};

// Each style reveals from its own side: on 640 x 480 at P 25 one pixel that
// must already show and one that must not.
TEST(RegionStylesTest, EachStyleStartsFromItsSide)
{
    const Point topLeft{0, 0}, topRight{639, 0}, bottomLeft{0, 479}, left{0, 100}, right{639, 100},
        middle{320, 100}, top{100, 0}, bottom{100, 479}, horizon{100, 240};
    const SideCase cases[] = {
        {58, left, right},          {59, right, left},           {60, topRight, topLeft},
        {61, topLeft, topRight},    {62, topLeft, topRight},     {63, topRight, topLeft},
        {64, topRight, topLeft},    {64, {0, 7}, topLeft},       {65, right, left},
        {66, left, right},          {67, middle, left},          {68, left, middle},
        {68, right, middle},        {69, top, bottom},           {70, bottom, top},
        {71, bottomLeft, topLeft},  {72, topLeft, bottomLeft},   {73, topLeft, bottomLeft},
        {74, bottomLeft, topLeft},  {75, bottomLeft, topLeft},   {75, {7, 0}, topLeft},
        {76, bottom, top},          {77, top, bottom},           {78, horizon, top},
        {79, top, horizon},         {79, bottom, horizon},       {80, topLeft, {639, 479}},
        {81, topRight, bottomLeft}, {82, bottomLeft, topRight},  {83, {639, 479}, topLeft},
        {84, {320, 240}, topLeft},  {86, topRight, topLeft},     {86, bottomLeft, topLeft},
        {87, topLeft, bottomLeft},  {88, topLeft, topRight},     {89, topLeft, bottomLeft},
        {110, topLeft, {639, 479}}, {111, topRight, bottomLeft}, {112, bottomLeft, topRight},
        {113, {639, 479}, topLeft}, {123, right, left},          {124, left, right},
        {125, bottom, top},         {126, top, bottom},
    };
    SetRandomSeed(12);
    for (const SideCase& c : cases) {
        const Region clip = ClipOf(c.style, 640, 480, 25);
        EXPECT_TRUE(clip.Contains(c.in.x, c.in.y))
            << "style " << c.style << " (" << c.in.x << ", " << c.in.y << ")";
        EXPECT_FALSE(clip.Contains(c.out.x, c.out.y))
            << "style " << c.style << " (" << c.out.x << ", " << c.out.y << ")";
    }
}

TEST(RegionStylesTest, Style83HasACircularCornerOfRadiusH)
{
    // 640 x 480 at P 50: the rectangle (0, 0, 1920, 1440), its top-left
    // corner a circle of radius 480 about (480, 480).
    const RegionMask mask(ClipOf(83, 640, 480, 50), 640, 480);
    EXPECT_FALSE(mask.At(140, 140)); // 339.5 * sqrt 2 > 480
    EXPECT_TRUE(mask.At(141, 141));  // 338.5 * sqrt 2 <= 480
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 480; x += 5)
            ASSERT_EQ(mask.At(x, y), mask.At(y, x)) << x << "," << y;
    EXPECT_EQ(mask.Row(0),
              (std::vector<std::pair<int, int>>{{458, 640}})); // 480 - sqrt(480^2 - 479.5^2) = 458.1
    // Style 80's corner, by contrast, is 2W by 2H: not symmetric.
    const RegionMask ellipse(ClipOf(80, 640, 480, 50), 640, 480);
    EXPECT_NE(ellipse.Row(479), ellipse.Transposed().Row(479));
}

TEST(RegionStylesTest, Style85ClosesTowardTheCentre)
{
    EXPECT_EQ(ClipOf(85, 640, 480, 100), Region(Rect::FromSize(640, 480)));
    EXPECT_EQ(ClipOf(85, 641, 481, 100), Region(Rect::FromSize(641, 481)));
    EXPECT_TRUE(ClipOf(85, 640, 480, 0).IsEmpty());
    // Half-way the corners are shown and the centre is not.
    const RegionMask half(ClipOf(85, 640, 480, 50), 640, 480);
    EXPECT_TRUE(half.At(0, 0));
    EXPECT_TRUE(half.At(639, 479));
    EXPECT_FALSE(half.At(320, 240));
}

TEST(RegionStylesTest, Style99IsTheCrossOfTwoCrissCrosses)
{
    // At P 75 the bars from the right and those from the left meet only on
    // the leading half-rows and columns, whole by then.
    const RegionMask mask(ClipOf(99, 640, 480, 75), 640, 480);
    const RegionMask right(ClipOf(86, 640, 480, 75), 640, 480);
    const RegionMask left(ClipOf(89, 640, 480, 75), 640, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(mask.At(x, y), right.At(x, y) && left.At(x, y)) << x << "," << y;
}

TEST(RegionStylesTest, Style117GrowsATriangleInEachOfAHundredCells)
{
    // 640 x 480 at P 50: a = 64, b = 48, cells 64 x 48: each triangle fills
    // half of its cell.
    const RegionMask mask(ClipOf(117, 640, 480, 50), 640, 480);
    EXPECT_EQ(mask.Count(), 100 * 64 * 48 / 2);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            EXPECT_TRUE(mask.At(64 * i, 48 * j));
            EXPECT_FALSE(mask.At(64 * i + 63, 48 * j + 47));
        }
}

} // namespace
} // namespace vantro
