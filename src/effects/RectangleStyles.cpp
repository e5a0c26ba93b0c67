/*
 * Turns a rectangle style and a frame geometry into up to four copies of the new picture, and
 * draws them. Styles 1 to 17 move only the left and right edges, 18 to 34 reuse those with the
 * axes exchanged, and 35 to 57 move both axes. DrawRectangleStyle derives the geometry through
 * EffectGeometry, selects the copies with RectangleStyleCopies and hands each to DrawStyleCopy in
 * order.
 */
#include "effects/RectangleStyles.h"

#include "effects/FlipCopy.h"
#include "raster/RasterOps.h"

#include <cassert>
#include <initializer_list>
#include <utility>

namespace vantro {

namespace {

// Also the dispatch boundary: styles up to 17 are horizontal and up to 34 turned, so style 20 runs
// as style 3 with the axes exchanged.
constexpr int kTurnedOffset = 17; // style n + 17 is style n turned by a quarter

// Fills the copies in list order; no list here has more than kMaxStyleCopies entries.
StyleCopies Copies(std::initializer_list<StyleCopy> list)
{
    StyleCopies result;
    for (const StyleCopy& c : list)
        result.copies[std::size_t(result.count++)] = c;
    return result;
}

// The width of the rolled-up part of the unroll styles.
int RollWidth(int reached, int full)
{
    // Grows as half the reach, holds at a tenth, then shrinks to zero at the end: with full 100,
    // reached 10 gives 5, 50 gives 10 and 90 gives 5.
    if (reached < full / 5)
        return reached / 2;
    if (full - reached < full / 5)
        return (full - reached) / 2;
    return full / 10;
}

// Styles 1 to 17: only the left and right edges move.
StyleCopies HorizontalCopies(int style, const FrameGeometry& g)
{
    const int w = g.w, h = g.h, dx = g.dx;
    const Rect whole{0, 0, w, h};
    // cols spans the full height; same copies a rectangle of the picture onto the same place in
    // the frame.
    auto cols = [h](int left, int right) { return Rect{left, 0, right, h}; };
    auto same = [](const Rect& r) { return StyleCopy{r, r}; };
    switch (style) {
    case 1:
        return Copies({{cols(w - dx, w), whole}});
    case 2:
        return Copies({{cols(0, dx), whole}});
    case 3:
        // The unscaled picture slides in from the right: it is off the frame at dx 0 and fully in
        // place at dx w.
        return Copies({{cols(w - dx, 2 * w - dx), whole}});
    case 4:
        return Copies({{cols(dx - w, dx), whole}});
    case 5:
        return Copies({same(cols(0, dx))});
    case 6:
        return Copies({same(cols(w - dx, w))});
    case 7:
        return Copies({{cols(0, 2 * w - dx), cols(0, dx)}});
    case 8:
        return Copies({{cols(dx - w, w), cols(w - dx, w)}});
    case 9:
        // The middle dx columns of the picture are stretched over 3w - 2dx columns, which shrink
        // to exactly the frame at dx = w.
        return Copies({{cols(dx - w, 2 * w - dx), cols((w - dx) / 2, (w + dx) / 2)}});
    case 10:
        return Copies({{cols((w - dx) / 2, (w + dx) / 2), whole}});
    case 11:
        return Copies({same(cols((w - dx) / 2, (w + dx) / 2))});
    case 12:
        // The one-pixel overlap keeps odd sizes gapless: w 100 and dx 99 give 0..50 and 50..100,
        // whereas without it columns 49 and 50 would stay uncovered.
        return Copies({same(cols(0, dx / 2 + 1)), same(cols(w - dx / 2 - 1, w))});
    case 13:
        return Copies({{cols(0, dx / 2 + 1), cols(0, w / 2 + 1)}, {cols(w - dx / 2 - 1, w), cols(w / 2, w)}});
    case 14: {
        const int k = RollWidth(dx, w);
        // The rolled-up part is the next k picture columns, mirrored into the k columns past dx
        // and drawn before the revealed part; w 100 and dx 50 map columns 60..70, mirrored, into
        // 50..60.
        return Copies({{cols(dx, dx + k), cols(dx + k, dx + 2 * k), true, false}, same(cols(0, dx))});
    }
    case 15: {
        const int k = RollWidth(dx, w), left = w - dx;
        return Copies(
            {{cols(left - k, left), cols(left - 2 * k, left - k), true, false}, same(cols(left, w))});
    }
    case 16:
        // After the revealed part, a strip w/20 columns wide is stretched over the rest of the
        // frame.
        return Copies({same(cols(0, dx)), {cols(dx, w), cols(dx, dx + w / 20)}});
    case 17: {
        const int left = w - dx;
        return Copies({same(cols(left, w)), {cols(0, left), cols(left - w / 20, left)}});
    }
    }
    assert(false && "HorizontalCopies needs style 1..17");
    return {};
}

Rect Transposed(const Rect& r)
{
    return {r.top, r.left, r.bottom, r.right};
}

// Styles 18 to 34: the horizontal twin drawn with the axes exchanged.
StyleCopies TurnedCopies(int style, const FrameGeometry& g)
{
    // Swapping w with h and dx with dy makes the column arithmetic of HorizontalCopies run along
    // rows.
    const FrameGeometry turned{g.h, g.w, g.dy, g.dx, g.band};
    StyleCopies copies = HorizontalCopies(style - kTurnedOffset, turned);
    for (int i = 0; i < copies.count; ++i) {
        StyleCopy& c = copies.copies[std::size_t(i)];
        // Exchanging the axes turns a horizontal mirror into a vertical one, so the two flags swap
        // as well.
        c = {Transposed(c.r), Transposed(c.s), c.mirrorV, c.mirrorH};
    }
    return copies;
}

// Styles 35 to 57: both axes move.
StyleCopies CornerCopies(int style, const FrameGeometry& g)
{
    const int w = g.w, h = g.h, dx = g.dx, dy = g.dy;
    const Rect whole{0, 0, w, h};
    auto same = [](const Rect& r) { return StyleCopy{r, r}; };
    // A dx by dy rectangle centred in the frame: w 100, h 80, dx 40 and dy 32 give {30, 24, 70,
    // 56}.
    const Rect middle{(w - dx) / 2, (h - dy) / 2, (w + dx) / 2, (h + dy) / 2};
    switch (style) {
    case 35:
        return Copies({{{w - dx, h - dy, w, h}, whole}});
    case 36:
        return Copies({{{w - dx, 0, w, dy}, whole}});
    case 37:
        return Copies({{{0, 0, dx, dy}, whole}});
    case 38:
        return Copies({{{0, h - dy, dx, h}, whole}});
    case 39:
        return Copies({{{w - dx, h - dy, 2 * w - dx, 2 * h - dy}, whole}});
    case 40:
        return Copies({{{w - dx, dy - h, 2 * w - dx, dy}, whole}});
    case 41:
        return Copies({{{dx - w, dy - h, dx, dy}, whole}});
    case 42:
        return Copies({{{dx - w, h - dy, dx, 2 * h - dy}, whole}});
    case 43:
        return Copies({same({0, 0, dx, dy})});
    case 44:
        return Copies({same({0, h - dy, dx, h})});
    case 45:
        return Copies({same({w - dx, h - dy, w, h})});
    case 46:
        return Copies({same({w - dx, 0, w, dy})});
    case 47:
        return Copies({{{0, 0, 2 * w - dx, 2 * h - dy}, {0, 0, dx, dy}}});
    case 48:
        return Copies({{{0, dy - h, 2 * w - dx, h}, {0, h - dy, dx, h}}});
    case 49:
        return Copies({{{dx - w, dy - h, w, h}, {w - dx, h - dy, w, h}}});
    case 50:
        return Copies({{{dx - w, 0, w, 2 * h - dy}, {w - dx, 0, w, dy}}});
    case 51:
        return Copies({{{dx - w, dy - h, 2 * w - dx, 2 * h - dy}, middle}});
    case 52:
        return Copies({{middle, whole}});
    case 53:
        return Copies({same(middle)});
    case 54:
        // Four bands, dy/2 deep at the top and bottom and dx/2 wide at the left and right.
        return Copies({same({0, 0, w, dy / 2}), same({0, h - dy / 2, w, h}), same({0, 0, dx / 2, h}),
                       same({w - dx / 2, 0, w, h})});
    case 55:
        return Copies({same({0, 0, dx / 2 + 1, dy / 2 + 1}), same({0, h - dy / 2 - 1, dx / 2 + 1, h}),
                       same({w - dx / 2 - 1, h - dy / 2 - 1, w, h}),
                       same({w - dx / 2 - 1, 0, w, dy / 2 + 1})});
    case 56:
        return Copies({{{0, 0, dx / 2 + 1, dy / 2 + 1}, {0, 0, w / 2 + 1, h / 2 + 1}},
                       {{0, h - dy / 2, dx / 2 + 1, h}, {0, h / 2 + 1, w / 2 + 1, h}},
                       {{w - dx / 2, h - dy / 2, w, h}, {w / 2 + 1, h / 2 + 1, w, h}},
                       {{w - dx / 2, 0, w, dy / 2 + 1}, {w / 2 + 1, 0, w, h / 2 + 1}}});
    case 57:
        return Copies({{{(dx - w) / 2, 0, dx / 2 + 1, h / 2 + 1}, {0, 0, w / 2 + 1, h / 2 + 1}},
                       {{w / 2 - 1, (dy - h) / 2, w, dy / 2 + 1}, {w / 2 - 1, 0, w, h / 2 + 1}},
                       {{w - dx / 2, h / 2 - 1, w + (w - dx) / 2, h}, {w / 2 + 1, h / 2 - 1, w, h}},
                       {{0, h - dy / 2, w / 2 + 1, h + (h - dy) / 2}, {0, h / 2 + 1, w / 2 + 1, h}}});
    }
    assert(false && "CornerCopies needs style 35..57");
    return {};
}

} // namespace

StyleCopies RectangleStyleCopies(int style, const FrameGeometry& g)
{
    assert(IsRectangleStyle(style) && "RectangleStyleCopies needs style 1..57");
    if (style <= kTurnedOffset)
        return HorizontalCopies(style, g);
    if (style <= 2 * kTurnedOffset)
        return TurnedCopies(style, g);
    return CornerCopies(style, g);
}

void DrawStyleCopy(Bitmap& screen, const Bitmap& picture, const StyleCopy& copy)
{
    // Only mirrored copies take the FlipCopy path, which first clips s to the picture.
    if (copy.mirrorH || copy.mirrorV)
        FlipCopy(screen, copy.r, picture, copy.s, copy.mirrorH, copy.mirrorV);
    else
        StretchCopy(screen, copy.r, picture, copy.s);
}

void DrawRectangleStyle(int style, Bitmap& screen, const Bitmap& picture, const Rect& rect, int step,
                        int progress)
{
    // Copies are drawn in list order, the intermediate ones first and the final one last.
    const StyleCopies copies = RectangleStyleCopies(style, EffectGeometry(rect, step, progress));
    for (int i = 0; i < copies.count; ++i)
        DrawStyleCopy(screen, picture, copies.copies[std::size_t(i)]);
}

} // namespace vantro
