#include "raster/ColumnMap.h"

#include "raster/Bitmap.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define VANTRO_BYTE_SHUFFLE 1
#endif

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;
// Shuffles read 16 or 32 bytes from the first byte a chunk needs; past the
// last byte it needs they read at most 13 (one window) or 15 (two windows).
static_assert(Bitmap::kSlack >= 15, "a shuffle's read must stay inside the bitmap");

// Copies destination columns [from, to) pixel by pixel. All but the last
// move as one 4-byte word each: the fourth byte lands on the next pixel,
// which is written right after.
void Gather(std::uint8_t* dstRow, const std::uint8_t* srcRow, const int* offsets, int from, int to)
{
    if (from >= to)
        return;
    for (int i = from; i + 1 < to; ++i) {
        std::uint32_t v;
        std::memcpy(&v, srcRow + offsets[i], 4);
        std::memcpy(dstRow + kBpp * i, &v, 4);
    }
    std::memcpy(dstRow + kBpp * (to - 1), srcRow + offsets[to - 1], kBpp);
}

#ifdef VANTRO_BYTE_SHUFFLE
bool CanShuffle()
{
    static const bool can = __builtin_cpu_supports("ssse3");
    return can;
}

// Whole chunks of five pixels by byte shuffles; the pixels before the first
// chunk and after the last by Gather. A chunk's 16th byte lands on the next
// pixel, so a chunk is shuffled only when that pixel is part of the run
// (written after it).
__attribute__((target("ssse3"))) void ShuffleRun(std::uint8_t* dstRow, const std::uint8_t* srcRow,
                                                 const int* offsets, const ColumnMap::Chunk* chunks,
                                                 bool singles, int from, int to)
{
    constexpr int n = ColumnMap::kChunkPixels;
    const int first = (from + n - 1) / n, end = std::max(first, (to - 1) / n);
    Gather(dstRow, srcRow, offsets, from, std::min(n * first, to));
    std::uint8_t* d = dstRow + kBpp * n * first;
    const auto load = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
    const auto store = [](std::uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); };
    if (singles) {
        // Enlarging, or mirroring at the same scale: no choice to make per chunk.
        for (const ColumnMap::Chunk* c = chunks + first; c != chunks + end; ++c, d += kBpp * n)
            store(d, _mm_shuffle_epi8(load(srcRow + c->window), load(c->first.data())));
    } else {
        for (const ColumnMap::Chunk* c = chunks + first; c != chunks + end; ++c, d += kBpp * n) {
            const std::uint8_t* window = srcRow + c->window;
            if (c->shuffles == 1) {
                store(d, _mm_shuffle_epi8(load(window), load(c->first.data())));
            } else if (c->shuffles == 2) {
                store(d, _mm_or_si128(_mm_shuffle_epi8(load(window), load(c->first.data())),
                                      _mm_shuffle_epi8(load(window + 16), load(c->second.data()))));
            } else {
                const int column = int(c - chunks) * n;
                Gather(dstRow, srcRow, offsets, column, column + n);
            }
        }
    }
    Gather(dstRow, srcRow, offsets, std::max(n * end, from), to);
}
#endif

} // namespace

ColumnMap::ColumnMap(std::span<const int> sourceColumns, int originX)
{
    offsets_.resize(sourceColumns.size());
    for (std::size_t i = 0; i < offsets_.size(); ++i)
        offsets_[i] = kBpp * (sourceColumns[i] - originX);
    plain_ = true;
    for (std::size_t i = 1; i < offsets_.size() && plain_; ++i)
        plain_ = offsets_[i] == offsets_[i - 1] + kBpp;
#ifdef VANTRO_BYTE_SHUFFLE
    if (plain_ || !CanShuffle())
        return;
    chunks_.resize(offsets_.size() / kChunkPixels);
    for (std::size_t k = 0; k < chunks_.size(); ++k) {
        const int* o = offsets_.data() + kChunkPixels * k;
        // Monotonic columns: the ends of the chunk bound its bytes.
        const int low = std::min(o[0], o[kChunkPixels - 1]), high = std::max(o[0], o[kChunkPixels - 1]);
        Chunk& chunk = chunks_[k];
        chunk.window = low;
        chunk.shuffles = high + kBpp - low <= 16 ? 1 : high + kBpp - low <= 32 ? 2 : 0;
        chunk.first.fill(0x80);
        chunk.second.fill(0x80);
        for (int b = 0; b < kBpp * kChunkPixels; ++b) {
            const int at = o[b / kBpp] - low + b % kBpp;
            (at < 16 ? chunk.first : chunk.second)[std::size_t(b)] = std::uint8_t(at % 16);
        }
    }
    singles_ = std::all_of(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.shuffles == 1; });
#endif
}

void ColumnMap::CopyRun(std::uint8_t* dstRow, const std::uint8_t* srcRow, int from, int to) const
{
    if (from >= to)
        return;
    if (plain_) {
        std::memcpy(dstRow + kBpp * from, srcRow + offsets_[std::size_t(from)],
                    std::size_t(kBpp * (to - from)));
        return;
    }
#ifdef VANTRO_BYTE_SHUFFLE
    if (!chunks_.empty()) {
        ShuffleRun(dstRow, srcRow, offsets_.data(), chunks_.data(), singles_, from, to);
        return;
    }
#endif
    Gather(dstRow, srcRow, offsets_.data(), from, to);
}

} // namespace vantro
