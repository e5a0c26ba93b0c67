/*
 * Checks where captions are placed and how they are drawn. CaptionOrigin is tested with a fixed
 * 200 x 20 text cell, so no font metrics take part in those cases. DrawCaption is tested on real
 * bitmaps for placement, colour, the letters leaving the background visible, and font styles.
 * RenderCaption is tested for when it produces a control-sized bitmap and where the picture sits
 * on it. InkBounds finds what was drawn by comparing each pixel with a known background.
 */
#include "transition/loading/Caption.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vantro {
namespace {

// One placement case: the position code, the X and Y used by position 5, the control size, the
// height of the picture, and the origin expected for a 200 x 20 text cell.
struct OriginCase
{
    int position;
    int x, y; // CaptionX, CaptionY
    PictureSize control;
    int imageHeight;
    Point expected;
};

// In every case with a 1024-wide control, the horizontal origin is (1024 - 200) / 2 = 412. For
// position 5 the origin is pulled back by the cell size: an X of 1025 gives 1024 - 200 = 824, and
// a Y of 769 gives 768 - 20 = 748.
TEST(CaptionTest, OriginFollowsThePositionRulesAndBounds)
{
    // Text cell 200 x 20: t = 30.
    const OriginCase cases[] = {
        // Below the picture: (768 - 600) / 2 + 600 + 10 = 694.
        {1, 0, 0, {1024, 768}, 600, {412, 694}},
        // ... unless that passes 768 - 30.
        {1, 0, 0, {1024, 768}, 740, {412, 738}},
        // Above the picture: 84 - 30.
        {2, 0, 0, {1024, 768}, 600, {412, 54}},
        // Above a picture that fills the control: raised to 10.
        {2, 0, 0, {1024, 768}, 768, {412, 10}},
        {4, 0, 0, {1024, 768}, 600, {412, 10}},
        {3, 0, 0, {1024, 768}, 600, {412, 738}},
        {9, 0, 0, {1024, 768}, 600, {412, 738}}, // any other value: the bottom
        // A control too small for both bounds: the upper one wins.
        {4, 0, 0, {1024, 35}, 35, {412, 5}},
        // Text wider than the control starts at 0.
        {3, 0, 0, {150, 768}, 600, {0, 738}},
        // At (X, Y), each at least 0, and pulled back inside when past the edge.
        {5, 30, 40, {1024, 768}, 600, {30, 40}},
        {5, -5, -9, {1024, 768}, 600, {0, 0}},
        {5, 1025, 769, {1024, 768}, 600, {824, 748}},
        {5, 1024, 768, {1024, 768}, 600, {1024, 768}}, // on the edge is not past it
    };
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " control " << c.control.width << "x"
                                        << c.control.height << " image " << c.imageHeight);
        Caption caption;
        caption.text = QStringLiteral("x");
        caption.position = c.position;
        caption.x = c.x;
        caption.y = c.y;
        // The cell width and height are passed directly as 200 and 20, so the expected values do
        // not depend on which fonts are installed.
        EXPECT_EQ(CaptionOrigin(caption, c.control, 200, 20, c.imageHeight), c.expected);
    }
}

// Builds a white 24-pixel caption whose position is given by the caller. The drawing tests use
// position 4, which the placement cases put 10 pixels from the top, whatever the picture height.
Caption WhiteCaption(int position)
{
    Caption caption;
    caption.text = QStringLiteral("Harbour at dawn");
    caption.font = QFont(QStringLiteral("DejaVu Sans"));
    caption.font.setPixelSize(24);
    caption.color = kWhite;
    caption.position = position;
    return caption;
}

// The rows and columns that hold pixels other than `background`.
Rect InkBounds(const Bitmap& b, Color background)
{
    // Starts inverted, with left at the width and right at 0, so the first ink pixel sets all four
    // edges. If there is no ink, the rect stays inverted, and the tests read that as empty through
    // IsEmpty.
    Rect r{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

TEST(CaptionTest, TheTextLandsInItsCellWithTheCaptionColour)
{
    const Caption caption = WhiteCaption(4);
    const Color back = MakeColor(0, 0, 80);
    Bitmap canvas(400, 200, back);
    DrawCaption(canvas, caption, 100);

    // Measures the text with the same font through a painter on a 1 x 1 image, so the expected
    // cell uses the metrics the drawing code would get. For example, a text 180 wide gives a cell
    // from x = 110 to x = 290, starting at y = 10.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(caption.font);
    const QFontMetrics metrics = painter.fontMetrics();
    const int tw = metrics.horizontalAdvance(caption.text), th = metrics.height();
    const Rect cell{(400 - tw) / 2, 10, (400 - tw) / 2 + tw, 10 + th};

    const Rect ink = InkBounds(canvas, back);
    ASSERT_FALSE(ink.IsEmpty());
    // Two columns of slack on each side allow glyph overhang, but no rows of slack are allowed.
    const Rect slack{cell.left - 2, cell.top, cell.right + 2, cell.bottom}; // glyphs may overhang a little
    EXPECT_EQ(ink.Intersect(slack), ink) << "ink outside the text cell";
    // Requiring ink over more than half the text width rules out a caption that left only a stray
    // mark behind.
    EXPECT_GT(ink.Width(), tw / 2);
    bool white = false;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x)
            white = white || canvas.Pixel(x, y) == kWhite;
    EXPECT_TRUE(white);
}

TEST(CaptionTest, TheClearBrushLeavesThePictureAroundTheLetters)
{
    Bitmap canvas(400, 200);
    // Colours vary with x and y, so a caption that painted a solid cell background would change
    // many pixels between the letters. Because the channels are cast to 8 bits, x wraps after 255.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            canvas.SetPixel(x, y, MakeColor(std::uint8_t(x), std::uint8_t(y), 50));
    const Bitmap before = canvas.Clone();
    DrawCaption(canvas, WhiteCaption(4), 100);
    int kept = 0, changed = 0;
    // Counts pixels in rows 10 to 37 over the whole width. Most of them must be unchanged, yet
    // more than 50 must have changed, so only the letters themselves are drawn.
    for (int y = 10; y < 38; ++y)
        for (int x = 0; x < 400; ++x)
            (canvas.Pixel(x, y) == before.Pixel(x, y) ? kept : changed) += 1;
    EXPECT_GT(changed, 50);
    EXPECT_GT(kept, changed); // most of the cell is still the picture
}

TEST(CaptionTest, FontStylesChangeTheLetters)
{
    const Color back = kBlack;
    // Draws the standard top caption on black after applying `style` to its font, so each variant
    // differs from plain only by that font change.
    auto render = [&](auto style) {
        Caption caption = WhiteCaption(4);
        style(caption.font);
        Bitmap canvas(400, 200, back);
        DrawCaption(canvas, caption, 100);
        return canvas;
    };
    const Bitmap plain = render([](QFont&) {});
    const Bitmap bold = render([](QFont& f) { f.setBold(true); });
    const Bitmap italic = render([](QFont& f) { f.setItalic(true); });
    const Bitmap underline = render([](QFont& f) { f.setUnderline(true); });
    const Bitmap strikeOut = render([](QFont& f) { f.setStrikeOut(true); });
    for (const Bitmap* styled : {&bold, &italic, &underline, &strikeOut})
        EXPECT_FALSE(*styled == plain);

    // An underline runs below the letters; a strike-out crosses them in the
    // middle, as an unbroken line.
    const Rect plainInk = InkBounds(plain, back);
    // A row counts as a solid line when every pixel has ink, from 2 columns inside the styled
    // bitmap's left ink edge to 2 columns inside its right ink edge.
    auto fullRow = [&](const Bitmap& b, int y) {
        const Rect ink = InkBounds(b, back);
        for (int x = ink.left + 2; x < ink.right - 2; ++x)
            if (b.Pixel(x, y) == back)
                return false;
        return true;
    };
    bool underlined = false, struck = false;
    const Rect underInk = InkBounds(underline, back);
    for (int y = underInk.top; y < underInk.bottom; ++y)
        underlined = underlined || (fullRow(underline, y) && y > (plainInk.top + plainInk.bottom) / 2);
    const Rect strikeInk = InkBounds(strikeOut, back);
    for (int y = strikeInk.top; y < strikeInk.bottom; ++y)
        struck = struck || (fullRow(strikeOut, y) && y > plainInk.top && y < plainInk.bottom - 2);
    EXPECT_TRUE(underlined);
    EXPECT_TRUE(struck);
}

TEST(CaptionTest, RenderingCentresThePictureOnAControlSizedBitmap)
{
    const Color fill = MakeColor(0, 70, 0);
    const Bitmap picture(100, 40, MakeColor(255, 0, 0));
    Caption none = WhiteCaption(0);
    // Position 0 and empty text each make RenderCaption return no bitmap.
    EXPECT_FALSE(RenderCaption(picture, {300, 200}, fill, none, 40));
    Caption empty = WhiteCaption(3);
    empty.text.clear();
    EXPECT_FALSE(RenderCaption(picture, {300, 200}, fill, empty, 40));

    const std::optional<Bitmap> captioned = RenderCaption(picture, {300, 200}, fill, WhiteCaption(4), 40);
    ASSERT_TRUE(captioned);
    EXPECT_EQ(captioned->Width(), 300);
    EXPECT_EQ(captioned->Height(), 200);
    // The 100 x 40 picture is centred on the 300 x 200 bitmap at ((300 - 100) / 2, (200 - 40) / 2)
    // = (100, 80), so it covers x 100 to 199 and y 80 to 119. These four probes test that edge
    // from the inside and from the outside.
    EXPECT_EQ(captioned->Pixel(100, 80), MakeColor(255, 0, 0));
    EXPECT_EQ(captioned->Pixel(199, 119), MakeColor(255, 0, 0));
    EXPECT_EQ(captioned->Pixel(99, 80), fill);
    EXPECT_EQ(captioned->Pixel(100, 120), fill);
    EXPECT_FALSE(InkBounds(*captioned, fill).IsEmpty());
}

} // namespace
} // namespace vantro
