// Per-pixel operations of the fading style.
#include "raster/RasterOps.h"

#include "raster/CpuFeatures.h"
#include "raster/PixelConvert.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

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

} // namespace vantro
