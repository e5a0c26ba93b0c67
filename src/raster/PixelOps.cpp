// Per-pixel operations of the fading and pivoting styles.
#include "raster/RasterOps.h"

#include "raster/CpuFeatures.h"
#include "raster/PixelConvert.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define VANTRO_WIDE_BLEND 1
#endif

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

#ifdef VANTRO_WIDE_BLEND
// The cross-fade of bytes [0, n) of one row, 32 at a time, for as many as
// fit; returns how many were done. The same sums as the narrow loop below:
// each 16-bit lane holds one byte, widened and narrowed within each half of
// the register, so the bytes come back in their places.
__attribute__((target("avx2"))) std::size_t BlendWide(std::uint8_t* s, const std::uint8_t* from,
                                                      const std::uint8_t* p, std::size_t n,
                                                      std::uint16_t oldFactor, std::uint16_t newFactor)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i oldF = _mm256_set1_epi16(short(oldFactor)), newF = _mm256_set1_epi16(short(newFactor));
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const __m256i q = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i lo = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(o, zero), oldF),
                                            _mm256_mulhi_epu16(_mm256_unpacklo_epi8(q, zero), newF));
        const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(o, zero), oldF),
                                            _mm256_mulhi_epu16(_mm256_unpackhi_epi8(q, zero), newF));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

// v * k / 100 truncated equals (v * ceil(k * 65536 / 100)) >> 16 for every
// byte v and k in 1..99: the multiplier is too large by less than 1/65536 per
// unit, so the product gains less than 255/65536 < 1/100, while a fraction of
// v * k / 100 is at most 99/100. In this form one multiply-high on 16-bit
// lanes gives eight quotients at once.
std::uint16_t BlendMultiplier(int k)
{
    return std::uint16_t((k * 65536 + 99) / 100);
}

// The cross-fade of `bytes` bytes of one row, for percent in 1..99: each byte
// of s becomes the blend of the same byte of f (which may be s itself) and
// of p.
void BlendRow(std::uint8_t* s, const std::uint8_t* f, const std::uint8_t* p, std::size_t bytes, int percent)
{
    const std::uint16_t oldFactor = BlendMultiplier(100 - percent), newFactor = BlendMultiplier(percent);
    std::size_t i = 0;
#ifdef VANTRO_WIDE_BLEND
    if (HasAvx2())
        i = BlendWide(s, f, p, bytes, oldFactor, newFactor);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i oldF = _mm_set1_epi16(short(oldFactor)), newF = _mm_set1_epi16(short(newFactor));
    for (; i + 16 <= bytes; i += 16) {
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f + i));
        const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i lo = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(o, zero), oldF),
                                         _mm_mulhi_epu16(_mm_unpacklo_epi8(n, zero), newF));
        const __m128i hi = _mm_add_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(o, zero), oldF),
                                         _mm_mulhi_epu16(_mm_unpackhi_epi8(n, zero), newF));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(s + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < bytes; ++i)
        s[i] = std::uint8_t(((f[i] * oldFactor) >> 16) + ((p[i] * newFactor) >> 16));
}

// The cross-fade of `rows` rows of `bytes` bytes: each byte of screen becomes
// the blend of the same byte of from (which may be screen itself) and of
// picture.
void BlendRows(Bitmap& screen, const Bitmap& from, const Bitmap& picture, int rows, std::size_t bytes,
               int percent)
{
    if (percent == 0) {
        if (&from != &screen)
            for (int y = 0; y < rows; ++y)
                std::memcpy(screen.Row(y), from.Row(y), bytes);
        return;
    }
    if (percent == 100) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(screen.Row(y), picture.Row(y), bytes);
        return;
    }
    for (int y = 0; y < rows; ++y)
        BlendRow(screen.Row(y), from.Row(y), picture.Row(y), bytes, percent);
}

} // namespace

void BlendBitmaps(Bitmap& screen, const Bitmap& picture, int percent)
{
    assert(percent >= 0 && percent <= 100 && "BlendBitmaps: percent must lie in 0..100");
    const int width = std::min(screen.Width(), picture.Width());
    const int height = std::min(screen.Height(), picture.Height());
    BlendRows(screen, screen, picture, height, std::size_t(kBpp) * std::size_t(std::max(width, 0)), percent);
}

void BlendFrames(Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture, int percent)
{
    assert(percent >= 0 && percent <= 100 && "BlendFrames: percent must lie in 0..100");
    if (!DistinctOfOneSize(screen, oldFrame, picture)) {
        Draw(screen, 0, 0, oldFrame);
        BlendBitmaps(screen, picture, percent);
        return;
    }
    BlendRows(screen, oldFrame, picture, screen.Height(), std::size_t(kBpp) * std::size_t(screen.Width()),
              percent);
}

void BlendFrameRowWide(const Bitmap& oldFrame, const Bitmap& picture, int percent, int y, int left, int count,
                       std::uint32_t* to)
{
    assert(percent >= 0 && percent <= 100 && "BlendFrameRowWide: percent must lie in 0..100");
    assert(oldFrame.Width() == picture.Width() && oldFrame.Height() == picture.Height() && y >= 0 &&
           y < picture.Height() && left >= 0 && count >= 0 && left + count <= picture.Width() &&
           "BlendFrameRowWide: a part of a row of two bitmaps of one size");
    const std::uint8_t* f = oldFrame.Row(y) + std::ptrdiff_t(left) * kBpp;
    const std::uint8_t* p = picture.Row(y) + std::ptrdiff_t(left) * kBpp;
    if (percent == 0 || percent == 100) {
        WidenPixels(percent == 0 ? f : p, to, count);
        return;
    }
    // A piece at a time through a row of the stack, which stays in the
    // nearest cache between the blend and the widening.
    constexpr int kPiece = 512;
    std::uint8_t piece[kPiece * kBpp];
    for (int done = 0; done < count; done += kPiece) {
        const int n = std::min(kPiece, count - done);
        BlendRow(piece, f + std::ptrdiff_t(done) * kBpp, p + std::ptrdiff_t(done) * kBpp,
                 std::size_t(n) * kBpp, percent);
        WidenPixels(piece, to + done, n);
    }
}

namespace {

// The turn of RotateBitmap; with oldFrame (of the screen's size) the pixels
// of each row outside the turned picture are copied from it on the way.
void Rotate(Bitmap& screen, const Bitmap* oldFrame, const Bitmap& picture, int pivotX, int pivotY,
            double angle)
{
    assert(&screen != &picture && "RotateBitmap: the picture cannot be turned onto itself");
    assert(std::int64_t(picture.Pitch()) * picture.Height() < (std::int64_t(1) << 31) &&
           "RotateBitmap: picture larger than 2 GB");
    assert(std::isfinite(angle) && "RotateBitmap: the angle must be a finite number");
    const int width = std::min(screen.Width(), picture.Width());
    const int height = std::min(screen.Height(), picture.Height());
    if (width <= 0 || height <= 0)
        return;
    const int pw = picture.Width(), ph = picture.Height();
    const double c = std::cos(angle), s = std::sin(angle);

    // ox * cos and ox * sin per column, oy * sin and oy * cos per row: the
    // same products the direct formula forms, so every sample point comes
    // out bit for bit as ox cos - oy sin, ox sin + oy cos.
    std::vector<double> colCos(static_cast<std::size_t>(width)), colSin(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double ox = double(x - pivotX);
        colCos[std::size_t(x)] = ox * c;
        colSin[std::size_t(x)] = ox * s;
    }
    std::vector<double> rowSin(static_cast<std::size_t>(height)), rowCos(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const double oy = double(y - pivotY);
        rowSin[std::size_t(y)] = oy * s;
        rowCos[std::size_t(y)] = oy * c;
    }
    const auto sampleX = [&](int x, int y) {
        return pivotX + int(RoundHalfEven(colCos[std::size_t(x)] - rowSin[std::size_t(y)]));
    };
    const auto sampleY = [&](int x, int y) {
        return pivotY + int(RoundHalfEven(colSin[std::size_t(x)] + rowCos[std::size_t(y)]));
    };
    const auto inside = [&](int x, int y) {
        return unsigned(sampleX(x, y)) < unsigned(pw) && unsigned(sampleY(x, y)) < unsigned(ph);
    };

    // The run of pixels of each row whose sample falls inside the picture.
    // The picture's turned rectangle is convex, so on a row it covers one
    // interval of x, found from the lines u(x) = (x - pivotX) c - oy s and
    // v(x) = (x - pivotX) s + oy c with a margin. Each sample coordinate is a
    // monotonic function of x (a product by one factor, a shift, a rounding),
    // so trimming the margin from both ends leaves exactly the pixels inside.
    // A sample lands in the picture when N(u) lies in [-pivotX, pw - 1 - pivotX]
    // (likewise v), so u must lie within half a pixel beyond those.
    const double uLo = -pivotX - 0.5, uHi = pw - 1 - pivotX + 0.5;
    const double vLo = -pivotY - 0.5, vHi = ph - 1 - pivotY + 0.5;
    std::vector<int> runFirst(static_cast<std::size_t>(height)), runEnd(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const Interval iu = Solve(c, -pivotX * c - rowSin[std::size_t(y)], uLo, uHi, width);
        const Interval iv = Solve(s, -pivotX * s + rowCos[std::size_t(y)], vLo, vHi, width);
        const double lo = std::max({iu.lo, iv.lo, 0.0}), hi = std::min({iu.hi, iv.hi, double(width - 1)});
        int first = 0, end = 0;
        if (lo <= hi) {
            first = int(std::floor(lo));
            end = int(std::ceil(hi)) + 1;
            while (first < end && !inside(first, y))
                ++first;
            while (end > first && !inside(end - 1, y))
                --end;
        }
        runFirst[std::size_t(y)] = first;
        runEnd[std::size_t(y)] = end;
        if (oldFrame) {
            std::uint8_t* row = screen.Row(y);
            const std::uint8_t* old = oldFrame->Row(y);
            if (first >= end)
                first = end = width;
            std::memcpy(row, old, std::size_t(kBpp * first));
            std::memcpy(row + kBpp * end, old + kBpp * end, std::size_t(kBpp * (width - end)));
        }
    }

    // Copy tile by tile: a turned row reads across many picture rows, and a
    // small tile keeps what it reads close together in the caches. A tile of
    // few rows also keeps the pages it touches few, which counts on wide
    // pictures, where each row is pages away from the next. Turned by little,
    // a row reads along a few picture rows, and the row below reads just
    // under them: whole rows, one after the other, use each cache line of the
    // picture while it is still at hand.
    const bool nearlyLevel = std::abs(s) < 0.3;
    const int tileRows = nearlyLevel ? 1 : 8, tileCols = nearlyLevel ? width : 64;
    const int tilesAcross = (width + tileCols - 1) / tileCols;
    const int tiles = tilesAcross * ((height + tileRows - 1) / tileRows);
    const std::uint8_t* bits = picture.Bits();
    const double pitch = picture.Pitch();

    // One row of a tile, [first, end) of row y, from its sample offsets.
    // Pixels move as 4-byte words while the next pixel of the run is still
    // to be written (the picture keeps slack for the read).
    const auto copyRow = [&](int y, int first, int end, const int* offsets) {
        const int n = end - first;
        std::uint8_t* d = screen.Row(y) + kBpp * first;
        const int words = end < runEnd[std::size_t(y)] ? n : n - 1;
        for (int k = 0; k < words; ++k)
            std::memcpy(d + kBpp * k, bits + offsets[k], 4);
        if (words < n)
            std::memcpy(d + kBpp * (n - 1), bits + offsets[n - 1], kBpp);
    };
    const auto rowRun = [&](int y, int left) {
        return std::pair{std::max(runFirst[std::size_t(y)], left),
                         std::min(runEnd[std::size_t(y)], left + tileCols)};
    };
    const auto sampleRow = [&](int y, int first, int end, int* offsets) {
        SampleOffsets(colCos.data() + first, colSin.data() + first, rowSin[std::size_t(y)],
                      rowCos[std::size_t(y)], pivotX, pivotY, pitch, end - first, offsets);
    };

    // A picture the caches hold (a full-HD one is 6 MB) is read fast enough
    // as it is: each row's offsets are worked out just before they are used.
    constexpr std::int64_t kCachedPicture = 16 << 20;
    if (std::int64_t(picture.Pitch()) * ph <= kCachedPicture) {
        std::vector<int> offsets(static_cast<std::size_t>(tileCols));
        for (int ty = 0; ty < height; ty += tileRows)
            for (int tx = 0; tx < width; tx += tileCols)
                for (int y = ty; y < std::min(ty + tileRows, height); ++y) {
                    const auto [first, end] = rowRun(y, tx);
                    if (first >= end)
                        continue;
                    sampleRow(y, first, end, offsets.data());
                    copyRow(y, first, end, offsets.data());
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
        int top = 0, left = 0;
        std::vector<int> offsets; // tileRows x tileCols
    };
    const auto startPlan = [&](int tile, Plan& p) {
        p.top = tile / tilesAcross * tileRows;
        p.left = tile % tilesAcross * tileCols;
        p.offsets.resize(std::size_t(tileRows) * std::size_t(tileCols));
    };
    const auto planRow = [&](Plan& p, int row) {
        const int y = p.top + row;
        if (y >= height)
            return;
        const auto [first, end] = rowRun(y, p.left);
        if (first >= end)
            return;
        int* offsets = p.offsets.data() + std::size_t(row) * std::size_t(tileCols);
        sampleRow(y, first, end, offsets);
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
            const int y = current.top + row;
            if (y >= height)
                continue;
            const auto [first, end] = rowRun(y, current.left);
            if (first < end)
                copyRow(y, first, end, current.offsets.data() + std::size_t(row) * std::size_t(tileCols));
        }
        std::swap(current, next);
    }
}

} // namespace

void RotateBitmap(Bitmap& screen, const Bitmap& picture, int pivotX, int pivotY, double angle)
{
    Rotate(screen, nullptr, picture, pivotX, pivotY, angle);
}

void RotateFrames(Bitmap& screen, const Bitmap& oldFrame, const Bitmap& picture, int pivotX, int pivotY,
                  double angle)
{
    if (!DistinctOfOneSize(screen, oldFrame, picture)) {
        Draw(screen, 0, 0, oldFrame);
        RotateBitmap(screen, picture, pivotX, pivotY, angle);
        return;
    }
    Rotate(screen, &oldFrame, picture, pivotX, pivotY, angle);
}

} // namespace vantro
