// The pivoting styles' turn, into a 24-bit frame or straight into a window's
// 32-bit pixels.
#include "raster/RasterOps.h"

#include "raster/BandWriter.h"
#include "raster/PixelConvert.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// Nearest integer, ties to even, as std::nearbyint gives in the default
// rounding mode: adding and taking away 1.5 * 2^52 leaves no bits for the
// fraction, so the addition itself rounds. Exact for |v| < 2^51, and inline
// where the library call is not.
inline double RoundHalfEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return (v + kShift) - kShift;
}

// The x for which lo <= a x + b <= hi, widened by half a unit of the value
// and a pixel on each side: the caller tests each pixel inside exactly, so the
// margins only have to cover the rounding of the sample points and of this
// solve.
struct Interval
{
    double lo, hi;
};
Interval Solve(double a, double b, double lo, double hi, double width)
{
    lo -= 0.5;
    hi += 0.5;
    if (std::abs(a) < 1e-12) {
        // Flat across the row: a * width is far below the widening.
        if (b >= lo && b <= hi)
            return {-1.0, width + 1.0};
        return {1.0, 0.0};
    }
    double x0 = (lo - b) / a, x1 = (hi - b) / a;
    if (x0 > x1)
        std::swap(x0, x1);
    return {x0 - 1.0, x1 + 1.0};
}

// The byte offsets in the picture of n samples of one row: the sample point
// of the turn, formed in double precision, where every step is exact
// (integers far below 2^53), so that the loop runs on vector lanes.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void SampleOffsets(const double* colCos, const double* colSin, double rowSin, double rowCos, int pivotX, int pivotY,
                   double pitch, int n, int* offsets)
{
    for (int k = 0; k < n; ++k) {
        const double sx = RoundHalfEven(colCos[k] - rowSin) + pivotX;
        const double sy = RoundHalfEven(colSin[k] + rowCos) + pivotY;
        offsets[k] = int(sy * pitch + sx * kBpp);
    }
}

// Where a turn's pixels go: the rows of a 24-bit screen. Old(y, first, end)
// takes pixels [first, end) of row y from the old frame (with none, it
// leaves them); Gather(y, first, end, words, bits, offsets) writes them from
// the picture's bytes at offsets, the first `words` as 4-byte words, which
// may reach into the next pixel.
class NarrowTurn
{
public:
    NarrowTurn(Bitmap& screen, const Bitmap* oldFrame) : screen_(screen), oldFrame_(oldFrame) {}

    void Old(int y, int first, int end)
    {
        if (oldFrame_ != nullptr && first < end)
            std::memcpy(screen_.Row(y) + kBpp * first, oldFrame_->Row(y) + kBpp * first,
                        std::size_t(kBpp * (end - first)));
    }
    void Gather(int y, int first, int end, int words, const std::uint8_t* bits, const int* offsets)
    {
        const int n = end - first;
        std::uint8_t* d = screen_.Row(y) + kBpp * first;
        for (int k = 0; k < words; ++k)
            std::memcpy(d + kBpp * k, bits + offsets[k], 4);
        for (int k = words; k < n; ++k)
            std::memcpy(d + kBpp * k, bits + offsets[k], kBpp);
    }

private:
    Bitmap& screen_;
    const Bitmap* oldFrame_;
};

// Where a turn's pixels go: a window's 32-bit words, widened as WidenPixels
// widens them; `to` holds pixel (left, top), rows pitch words apart.
class WideTurn
{
public:
    WideTurn(const Bitmap& oldFrame, int left, int top, std::uint32_t* to, std::ptrdiff_t pitch)
        : oldFrame_(oldFrame), left_(left), top_(top), to_(to), pitch_(pitch)
    {
    }

    void Old(int y, int first, int end)
    {
        if (first < end)
            WidenPixels(oldFrame_.Row(y) + kBpp * first, At(y, first), end - first);
    }
    void Gather(int y, int first, int end, int /*words*/, const std::uint8_t* bits, const int* offsets)
    {
        static_assert(std::endian::native == std::endian::little,
                      "a word read holds B, G, R in its low bytes");
        // Each word is written whole, so every read can be a word: the
        // picture keeps slack past its last pixel for that.
        std::uint32_t* d = At(y, first);
        for (int k = 0; k < end - first; ++k) {
            std::uint32_t word;
            std::memcpy(&word, bits + offsets[k], 4);
            d[k] = 0xFF000000u | word;
        }
    }

private:
    std::uint32_t* At(int y, int x) const { return to_ + std::ptrdiff_t(y - top_) * pitch_ + (x - left_); }

    const Bitmap& oldFrame_;
    int left_, top_;
    std::uint32_t* to_;
    std::ptrdiff_t pitch_;
};

// The sample points of a turn of a pw x ph picture over area, and on each
// row the run of pixels whose sample falls inside the picture. Tables and
// runs are indexed from area's corner.
struct TurnPlan
{
    TurnPlan(int pw, int ph, int pivotX, int pivotY, double angle, const Rect& area);

    // ox * cos and ox * sin per column, oy * sin and oy * cos per row: the
    // same products the direct formula forms, so every sample point comes
    // out bit for bit as ox cos - oy sin, ox sin + oy cos.
    std::vector<double> colCos, colSin, rowSin, rowCos;
    // Row top + j takes the picture in [runFirst[j], runEnd[j]), in the
    // screen's x (both area.right when it takes none).
    std::vector<int> runFirst, runEnd;
};

TurnPlan::TurnPlan(int pw, int ph, int pivotX, int pivotY, double angle, const Rect& area)
    : colCos(std::size_t(area.Width())), colSin(std::size_t(area.Width())),
      rowSin(std::size_t(area.Height())), rowCos(std::size_t(area.Height())),
      runFirst(std::size_t(area.Height())), runEnd(std::size_t(area.Height()))
{
    const int left = area.left, top = area.top;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < area.Width(); ++i) {
        const double ox = double(left + i - pivotX);
        colCos[std::size_t(i)] = ox * c;
        colSin[std::size_t(i)] = ox * s;
    }
    for (int j = 0; j < area.Height(); ++j) {
        const double oy = double(top + j - pivotY);
        rowSin[std::size_t(j)] = oy * s;
        rowCos[std::size_t(j)] = oy * c;
    }
    const auto inside = [&](int x, int j) {
        const std::size_t i = std::size_t(x - left);
        const int sx = pivotX + int(RoundHalfEven(colCos[i] - rowSin[std::size_t(j)]));
        const int sy = pivotY + int(RoundHalfEven(colSin[i] + rowCos[std::size_t(j)]));
        return unsigned(sx) < unsigned(pw) && unsigned(sy) < unsigned(ph);
    };

    // The picture's turned rectangle is convex, so on a row it covers one
    // interval of x, found from the lines u(x) = (x - pivotX) c - oy s and
    // v(x) = (x - pivotX) s + oy c with a margin. Each sample coordinate is a
    // monotonic function of x (a product by one factor, a shift, a rounding),
    // so trimming the margin from both ends leaves exactly the pixels inside.
    // A sample lands in the picture when N(u) lies in [-pivotX, pw - 1 - pivotX]
    // (likewise v), so u must lie within half a pixel beyond those.
    const double uLo = -pivotX - 0.5, uHi = pw - 1 - pivotX + 0.5;
    const double vLo = -pivotY - 0.5, vHi = ph - 1 - pivotY + 0.5;
    for (int j = 0; j < area.Height(); ++j) {
        const Interval iu = Solve(c, -pivotX * c - rowSin[std::size_t(j)], uLo, uHi, area.right);
        const Interval iv = Solve(s, -pivotX * s + rowCos[std::size_t(j)], vLo, vHi, area.right);
        const double lo = std::max({iu.lo, iv.lo, double(left)});
        const double hi = std::min({iu.hi, iv.hi, double(area.right - 1)});
        int first = area.right, end = area.right;
        if (lo <= hi) {
            first = int(std::floor(lo));
            end = int(std::ceil(hi)) + 1;
            while (first < end && !inside(first, j))
                ++first;
            while (end > first && !inside(end - 1, j))
                --end;
            if (first == end)
                first = end = area.right;
        }
        runFirst[std::size_t(j)] = first;
        runEnd[std::size_t(j)] = end;
    }
}

// The turn of RotateBitmap over area (inside both bitmaps' sizes), written to
// out; each row's pixels outside the turned picture go to out.Old.
template <typename Out>
void Turn(Out& out, const Bitmap& picture, int pivotX, int pivotY, double angle, const Rect& area)
{
    assert(std::int64_t(picture.Pitch()) * picture.Height() < (std::int64_t(1) << 31) &&
           "RotateBitmap: picture larger than 2 GB");
    assert(std::isfinite(angle) && "RotateBitmap: the angle must be a finite number");
    if (area.IsEmpty())
        return;
    const int left = area.left, top = area.top, width = area.Width(), height = area.Height();
    const TurnPlan plan(picture.Width(), picture.Height(), pivotX, pivotY, angle, area);
    const std::vector<int>&runFirst = plan.runFirst, &runEnd = plan.runEnd;
    for (int j = 0; j < height; ++j) {
        out.Old(top + j, left, runFirst[std::size_t(j)]);
        out.Old(top + j, runEnd[std::size_t(j)], area.right);
    }

    // Copy tile by tile: a turned row reads across many picture rows, and a
    // small tile keeps what it reads close together in the caches. A tile of
    // few rows also keeps the pages it touches few, which counts on wide
    // pictures, where each row is pages away from the next. Turned by little,
    // a row reads along a few picture rows, and the row below reads just
    // under them: whole rows, one after the other, use each cache line of the
    // picture while it is still at hand.
    const bool nearlyLevel = std::abs(std::sin(angle)) < 0.3;
    const int tileRows = nearlyLevel ? 1 : 8, tileCols = nearlyLevel ? width : 64;
    const int tilesAcross = (width + tileCols - 1) / tileCols;
    const int tiles = tilesAcross * ((height + tileRows - 1) / tileRows);
    const std::uint8_t* bits = picture.Bits();
    const double pitch = picture.Pitch();

    // The part of row j's run in the tile whose first column is tileLeft
    // (both from area's corner), in the screen's x.
    const auto rowRun = [&](int j, int tileLeft) {
        return std::pair{std::max(runFirst[std::size_t(j)], left + tileLeft),
                         std::min(runEnd[std::size_t(j)], left + tileLeft + tileCols)};
    };
    const auto sampleRow = [&](int j, int first, int end, int* offsets) {
        SampleOffsets(plan.colCos.data() + (first - left), plan.colSin.data() + (first - left),
                      plan.rowSin[std::size_t(j)], plan.rowCos[std::size_t(j)], pivotX, pivotY, pitch,
                      end - first, offsets);
    };
    // Pixels move as words while the next pixel of the run is still to be
    // written (the picture keeps slack for the read).
    const auto copyRow = [&](int j, int first, int end, const int* offsets) {
        const int words = end < runEnd[std::size_t(j)] ? end - first : end - first - 1;
        out.Gather(top + j, first, end, words, bits, offsets);
    };

    // A picture the caches hold (a full-HD one is 6 MB) is read fast enough
    // as it is: each row's offsets are worked out just before they are used.
    constexpr std::int64_t kCachedPicture = 16 << 20;
    if (std::int64_t(picture.Pitch()) * picture.Height() <= kCachedPicture) {
        std::vector<int> offsets(static_cast<std::size_t>(tileCols));
        for (int ty = 0; ty < height; ty += tileRows)
            for (int tx = 0; tx < width; tx += tileCols)
                for (int j = ty; j < std::min(ty + tileRows, height); ++j) {
                    const auto [first, end] = rowRun(j, tx);
                    if (first >= end)
                        continue;
                    sampleRow(j, first, end, offsets.data());
                    copyRow(j, first, end, offsets.data());
                }
        return;
    }

    // A larger picture: a tile's offsets are worked out while the tile
    // before it is copied, and what they read is asked of the memory then. A
    // turned row reads from a different picture row every pixel or two, and
    // waiting for each of those in turn is what such a turn costs most.
    // Every second sample is asked for; its neighbours mostly share its cache
    // lines or the next row's.
    struct Plan
    {
        int top = 0, left = 0;    // from area's corner
        std::vector<int> offsets; // tileRows x tileCols
    };
    const auto startPlan = [&](int tile, Plan& p) {
        p.top = tile / tilesAcross * tileRows;
        p.left = tile % tilesAcross * tileCols;
        p.offsets.resize(std::size_t(tileRows) * std::size_t(tileCols));
    };
    const auto planRow = [&](Plan& p, int row) {
        const int j = p.top + row;
        if (j >= height)
            return;
        const auto [first, end] = rowRun(j, p.left);
        if (first >= end)
            return;
        int* offsets = p.offsets.data() + std::size_t(row) * std::size_t(tileCols);
        sampleRow(j, first, end, offsets);
        for (int k = 0; k < end - first; k += 2)
            __builtin_prefetch(bits + offsets[k]);
    };
    Plan current, next;
    startPlan(0, current);
    for (int row = 0; row < tileRows; ++row)
        planRow(current, row);
    for (int tile = 0; tile < tiles; ++tile) {
        const bool ahead = tile + 1 < tiles;
        if (ahead)
            startPlan(tile + 1, next);
        for (int row = 0; row < tileRows; ++row) {
            if (ahead)
                planRow(next, row);
            const int j = current.top + row;
            if (j >= height)
                continue;
            const auto [first, end] = rowRun(j, current.left);
            if (first < end)
                copyRow(j, first, end, current.offsets.data() + std::size_t(row) * std::size_t(tileCols));
        }
        std::swap(current, next);
    }
}

// What a turn of picture into screen visits: the pixels inside both sizes.
Rect Visited(const Bitmap& screen, const Bitmap& picture)
{
    return Rect{0, 0, std::max(0, std::min(screen.Width(), picture.Width())),
                std::max(0, std::min(screen.Height(), picture.Height()))};
}

} // namespace

Region TurnedPictureRegion(int pictureWidth, int pictureHeight, int pivotX, int pivotY, double angle,
                           const Rect& area)
{
    Region region;
    if (area.IsEmpty())
        return region;
    const TurnPlan plan(pictureWidth, pictureHeight, pivotX, pivotY, angle, area);
    BandWriter bands(region);
    for (int j = 0; j < area.Height(); ++j) {
        bands.BeginBand();
        if (plan.runFirst[std::size_t(j)] < plan.runEnd[std::size_t(j)])
            bands.AddSpan(plan.runFirst[std::size_t(j)], plan.runEnd[std::size_t(j)]);
        bands.EndBand(area.top + j, area.top + j + 1);
    }
    return region;
}

void RotateBitmap(Bitmap& screen, const Bitmap& picture, int pivotX, int pivotY, double angle)
{
    assert(&screen != &picture && "RotateBitmap: the picture cannot be turned onto itself");
    NarrowTurn out(screen, nullptr);
    Turn(out, picture, pivotX, pivotY, angle, Visited(screen, picture));
}

void RotateFrames(Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture, int pivotX, int pivotY,
                  double angle)
{
    if (!DistinctOfOneSize(screen, oldFrame, picture)) {
        Draw(screen, 0, 0, oldFrame);
        RotateBitmap(screen, picture, pivotX, pivotY, angle);
        return;
    }
    NarrowTurn out(screen, &oldFrame);
    Turn(out, picture, pivotX, pivotY, angle, screen.Bounds());
}

void RotateFramesWide(const Bitmap& oldFrame, const Bitmap& picture, int pivotX, int pivotY, double angle,
                      const Rect& area, std::uint32_t* to, std::ptrdiff_t pitch)
{
    assert(oldFrame.Width() == picture.Width() && oldFrame.Height() == picture.Height() &&
           area.Intersect(picture.Bounds()) == area &&
           "RotateFramesWide: an area of two bitmaps of one size");
    WideTurn out(oldFrame, area.left, area.top, to, pitch);
    Turn(out, picture, pivotX, pivotY, angle, area);
}

} // namespace vantro
