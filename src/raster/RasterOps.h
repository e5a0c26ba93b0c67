#pragma once

#include "raster/Bitmap.h"
#include "raster/Region.h"

namespace vantro {

// Fills r (clipped to the bitmap) with one colour.
void FillRect(Bitmap& dst, const Rect& r, Color c);

// Copies rectangle s of src into rectangle r of dst, stretching without
// smoothing. For each destination pixel (x, y) of r the source pixel is
//   (s.left + ((2(x - r.left) + 1) * sw) div (2 rw),
//    s.top  + ((2(y - r.top)  + 1) * sh) div (2 rh));
// with mirrorH / mirrorV the column / row is sampled from the far edge of s
// instead, and still lands on the pixels of r itself. Destination pixels
// outside dst and source pixels outside src are not drawn. Equal sizes make
// this a plain copy. An empty r or s draws nothing. dst and src may be the
// same bitmap, overlapping or not: the result is as if all of s were read
// before anything was written (this holds for every copy below).
void StretchCopy(Bitmap& dst, const Rect& r, const Bitmap& src, const Rect& s, bool mirrorH = false,
                 bool mirrorV = false);

// Plain copy of the whole of src with its top-left corner at (x, y).
void Draw(Bitmap& dst, int x, int y, const Bitmap& src);

// Plain copy of src at (x, y), limited to the pixels of clip (in dst
// coordinates).
void DrawThroughRegion(Bitmap& dst, const Region& clip, int x, int y, const Bitmap& src);

// Whether screen and the two bitmaps a frame is drawn from are three
// distinct bitmaps of one size: what the one-pass frames below are made for.
inline bool DistinctOfOneSize(const Bitmap& screen, const Bitmap& a, const Bitmap& b)
{
    return &screen != &a && &screen != &b && a.Bounds() == screen.Bounds() && b.Bounds() == screen.Bounds();
}

// The frame of a reveal: dst takes inside's pixels within clip and
// outside's everywhere else, as Draw(dst, 0, 0, outside) followed by
// DrawThroughRegion(dst, clip, 0, 0, inside) leaves it, but writing each
// pixel once. Made for three distinct bitmaps of one size; anything else
// takes those two steps.
void DrawSplitByRegion(Bitmap& dst, const Region& clip, const Bitmap& inside, const Bitmap& outside);

// Stretch copy limited to the pixels of clip (in dst coordinates).
void StretchCopyThroughRegion(Bitmap& dst, const Region& clip, const Rect& r, const Bitmap& src,
                              const Rect& s);

// Fills r of dst with copies of pattern laid edge to edge, the pattern's
// origin at (originX, originY) of dst: a pattern brush.
void FillPattern(Bitmap& dst, const Rect& r, const Bitmap& pattern, int originX = 0, int originY = 0);

// Cross-fade: over the size of picture, each byte of screen becomes
// old * (100 - percent) / 100 + new * percent / 100, each quotient truncated
// on its own. Pixels outside either bitmap are left alone.
void BlendBitmaps(Bitmap& screen, const Bitmap& picture, int percent);

// The cross-fade written from the old frame in one pass: what
// Draw(screen, 0, 0, oldFrame) followed by BlendBitmaps(screen, picture,
// percent) leaves, for three distinct bitmaps of one size; anything else
// takes those two steps.
void BlendFrames(Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture, int percent);

// Pixels [left, left + count) of row y of the cross-fade that BlendFrames
// writes for oldFrame and picture (of one size), widened into `to` as
// WidenPixels widens them: a frame shown straight from its two pictures.
void BlendFrameRowWide(const Bitmap& oldFrame, const Bitmap& picture, int percent, int y, int left, int count,
                       std::uint32_t* to);

// Turns picture about (pivotX, pivotY) by angle radians into screen: pixel
// (x, y) of screen takes picture's pixel at
//   (pivotX + N(ox cos - oy sin), pivotY + N(ox sin + oy cos)),
// ox = x - pivotX, oy = y - pivotY, N = nearest, ties to even; a sample
// outside picture leaves screen's pixel as it was. Only the pixels that lie
// inside both bitmaps' sizes are visited.
void RotateBitmap(Bitmap& screen, const Bitmap& picture, int pivotX, int pivotY, double angle);

// The pixels of area that RotateBitmap turns a pictureWidth x pictureHeight
// picture onto: where their samples fall inside the picture.
Region TurnedPictureRegion(int pictureWidth, int pictureHeight, int pivotX, int pivotY, double angle,
                           const Rect& area);

// The turn written from the old frame in one pass: what Draw(screen, 0, 0,
// oldFrame) followed by RotateBitmap leaves, for three distinct bitmaps of
// one size; anything else takes those two steps.
void RotateFrames(Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture, int pivotX, int pivotY,
                  double angle);

// The pixels of area of the frame RotateFrames writes for oldFrame and
// picture (of one size), widened into `to` as WidenPixels widens them: a
// turned frame shown straight from its two pictures. `to` holds area's
// top-left pixel, and its rows lie pitch words apart.
void RotateFramesWide(const Bitmap& oldFrame, const Bitmap& picture, int pivotX, int pivotY, double angle,
                      const Rect& area, std::uint32_t* to, std::ptrdiff_t pitch);

} // namespace vantro
