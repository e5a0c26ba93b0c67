#include "raster/ColumnMap.h"

#include "raster/Bitmap.h"
#include "raster/CpuFeatures.h"
#include "raster/RowPieces.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define VANTRO_BYTE_SHUFFLE 1
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define VANTRO_BYTE_PERMUTE 1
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

#ifdef VANTRO_BYTE_PERMUTE
// Whole blocks by one permute of two 64-byte halves each. Only the source
// bytes a block needs are read (masked loads), so no read leaves the bitmap.
// A block's store spills up to 63 - 3 count bytes past its pixels; it is kept
// when the run writes those bytes later, else the store is masked too, as it
// is for a block that the run only partly covers.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void
PermuteRun(std::uint8_t* dstRow, const std::uint8_t* srcRow, const ColumnMap::Block* block,
           const ColumnMap::Block* end, int from, int to, const std::uint8_t* nextRow)
{
    constexpr int kRegister = 64;
    for (; block != end && block->first < to; ++block) {
        // The blocks read the row from one end to the other: each asks for
        // the cache lines of its own bytes in the next row.
        if (nextRow) {
            __builtin_prefetch(nextRow + block->window);
            if (block->readHigh)
                __builtin_prefetch(nextRow + block->window + kRegister);
        }
        const std::uint8_t* window = srcRow + block->window;
        const __m512i low = _mm512_maskz_loadu_epi8(block->readLow, window);
        const __m512i high = _mm512_maskz_loadu_epi8(block->readHigh, window + kRegister);
        const __m512i picks = _mm512_load_si512(block->picks.data());
        const __m512i pixels = _mm512_permutex2var_epi8(low, picks, high);
        std::uint8_t* d = dstRow + kBpp * block->first;
        if (block->first >= from && kBpp * block->first + kRegister <= kBpp * to) {
            _mm512_storeu_si512(d, pixels);
        } else {
            const int a = std::max(from - block->first, 0), b = std::min(to - block->first, block->count);
            const std::uint64_t mask = (std::uint64_t(1) << (kBpp * b)) - (std::uint64_t(1) << (kBpp * a));
            _mm512_mask_storeu_epi8(d, mask, pixels);
        }
    }
}
#endif

} // namespace

bool ColumnMap::HasPermutes()
{
#ifdef VANTRO_BYTE_PERMUTE
    return HasAvx512Vbmi();
#else
    return false;
#endif
}

ColumnMap::ColumnMap(std::span<const int> sourceColumns, int originX, Method method)
{
    offsets_.resize(sourceColumns.size());
    for (std::size_t i = 0; i < offsets_.size(); ++i)
        offsets_[i] = kBpp * (sourceColumns[i] - originX);
    plain_ = true;
    for (std::size_t i = 1; i < offsets_.size() && plain_; ++i)
        plain_ = offsets_[i] == offsets_[i - 1] + kBpp;
    if (plain_ || method == Method::Pixels)
        return;

    if (method == Method::Fastest && HasPermutes()) {
        // Each block takes as many columns as fit: at most 21, and source
        // bytes (monotonic columns: bounded by the block's ends) within 128.
        constexpr int kReach = 128;
        const int n = int(offsets_.size());
        for (int first = 0; first < n;) {
            int count = 1;
            while (count < kBlockPixels && first + count < n &&
                   std::abs(offsets_[std::size_t(first + count)] - offsets_[std::size_t(first)]) + kBpp <=
                       kReach)
                ++count;
            Block& block = blocks_.emplace_back();
            const int low = std::min(offsets_[std::size_t(first)], offsets_[std::size_t(first + count - 1)]);
            const int span =
                std::max(offsets_[std::size_t(first)], offsets_[std::size_t(first + count - 1)]) + kBpp - low;
            block.window = low;
            block.first = first;
            block.count = count;
            block.picks.fill(0);
            for (int b = 0; b < kBpp * count; ++b)
                block.picks[std::size_t(b)] =
                    std::uint8_t(offsets_[std::size_t(first + b / kBpp)] - low + b % kBpp);
            const auto bytes = [](int k) {
                return k >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << k) - 1;
            };
            block.readLow = bytes(std::min(span, 64));
            block.readHigh = bytes(std::max(span - 64, 0));
            first += count;
        }
        return;
    }

#ifdef VANTRO_BYTE_SHUFFLE
    if (!HasSsse3())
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

void ColumnMap::CopyRun(std::uint8_t* dstRow, const std::uint8_t* srcRow, int from, int to,
                        const std::uint8_t* nextRow) const
{
    if (from >= to)
        return;
    if (plain_) {
        CopyPiece(dstRow + kBpp * from, srcRow + offsets_[std::size_t(from)],
                  std::size_t(kBpp * (to - from)));
        return;
    }
#ifdef VANTRO_BYTE_PERMUTE
    if (!blocks_.empty()) {
        // The block holding column from.
        const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                                [from](const Block& b) { return b.first + b.count <= from; });
        PermuteRun(dstRow, srcRow, &*block, blocks_.data() + blocks_.size(), from, to, nextRow);
        return;
    }
#endif
    if (nextRow)
        Prefetch(nextRow, from, to);
#ifdef VANTRO_BYTE_SHUFFLE
    if (!chunks_.empty()) {
        ShuffleRun(dstRow, srcRow, offsets_.data(), chunks_.data(), singles_, from, to);
        return;
    }
#endif
    Gather(dstRow, srcRow, offsets_.data(), from, to);
}

void ColumnMap::Prefetch(const std::uint8_t* srcRow, int from, int to) const
{
    if (from >= to)
        return;
    constexpr int kLine = 64;
    const int low = std::min(offsets_[std::size_t(from)], offsets_[std::size_t(to - 1)]);
    const int high = std::max(offsets_[std::size_t(from)], offsets_[std::size_t(to - 1)]) + kBpp - 1;
    // One address in each cache line of [low, high].
    for (int at = low; at - kLine < high; at += kLine)
        __builtin_prefetch(srcRow + std::min(at, high));
}

} // namespace vantro
