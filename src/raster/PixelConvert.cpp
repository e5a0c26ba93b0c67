#include "raster/PixelConvert.h"

#include "raster/CpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace vantro {

namespace {

int WidenPlain(const std::uint8_t* bgr, std::uint32_t* bgra, int count)
{
    for (int i = 0; i < count; ++i, bgr += 3)
        bgra[i] = 0xFF000000u | (std::uint32_t(bgr[2]) << 16) | (std::uint32_t(bgr[1]) << 8) | bgr[0];
    return count;
}

#if defined(__x86_64__) || defined(__i386__)

// Sixteen pixels a round: 48 bytes in, four shuffles, 64 bytes out. Each
// load of 16 bytes is shuffled from where its four pixels start, so no load
// reads past the 48 bytes of the round. Returns how many pixels it did.
__attribute__((target("ssse3"))) int WidenSsse3(const std::uint8_t* bgr, std::uint32_t* bgra, int count)
{
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i + 16 <= count; i += 16, bgr += 48) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr));      // pixels 0..5
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 16)); // 5..10
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bgr + 32)); // 10..15
        const __m128i p0 = a;                         // pixels 0..3 start at byte 0
        const __m128i p1 = _mm_alignr_epi8(b, a, 12); // pixels 4..7 start at byte 12
        const __m128i p2 = _mm_alignr_epi8(c, b, 8);  // pixels 8..11 start at byte 24
        const __m128i p3 = _mm_srli_si128(c, 4);      // pixels 12..15 start at byte 36
        auto* out = reinterpret_cast<__m128i*>(bgra + i);
        _mm_storeu_si128(out, _mm_or_si128(_mm_shuffle_epi8(p0, spread), opaque));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_shuffle_epi8(p1, spread), opaque));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_shuffle_epi8(p2, spread), opaque));
        _mm_storeu_si128(out + 3, _mm_or_si128(_mm_shuffle_epi8(p3, spread), opaque));
    }
    return i;
}

// Eight pixels a round from one 32-byte load: its words are moved so that
// the upper half starts at byte 12, where pixel 4 starts, and each half is
// shuffled as in the 16-byte path. A round uses 24 of the 32 bytes it reads,
// so rounds run only while 32 bytes remain.
__attribute__((target("avx2"))) int WidenAvx2(const std::uint8_t* bgr, std::uint32_t* bgra, int count)
{
    const __m256i halves = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                            0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
    constexpr int kPixelsRead = (32 + 2) / 3;
    int i = 0;
    for (; i + kPixelsRead <= count; i += 8, bgr += 24) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgr));
        const __m256i split = _mm256_permutevar8x32_epi32(in, halves);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bgra + i),
                            _mm256_or_si256(_mm256_shuffle_epi8(split, spread), opaque));
    }
    return i;
}

#endif

} // namespace

bool CanWidenBy(WidenPath path)
{
    switch (path) {
#if defined(__x86_64__) || defined(__i386__)
    case WidenPath::Avx2:
        return HasAvx2();
    case WidenPath::Ssse3:
        return HasSsse3();
#else
    case WidenPath::Avx2:
    case WidenPath::Ssse3:
        return false;
#endif
    case WidenPath::Plain:
        return true;
    }
    return false;
}

void WidenPixelsBy(WidenPath path, const std::uint8_t* bgr, std::uint32_t* bgra, int count)
{
    int done = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (path == WidenPath::Avx2)
        done = WidenAvx2(bgr, bgra, count);
    if (path != WidenPath::Plain)
        done += WidenSsse3(bgr + std::ptrdiff_t(done) * 3, bgra + done, count - done);
#endif
    WidenPlain(bgr + std::ptrdiff_t(done) * 3, bgra + done, count - done);
}

void WidenPixels(const std::uint8_t* bgr, std::uint32_t* bgra, int count)
{
    static const WidenPath widest = CanWidenBy(WidenPath::Avx2)    ? WidenPath::Avx2
                                    : CanWidenBy(WidenPath::Ssse3) ? WidenPath::Ssse3
                                                                   : WidenPath::Plain;
    WidenPixelsBy(widest, bgr, bgra, count);
}

} // namespace vantro
