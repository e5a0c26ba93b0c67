/*
 * Builds and caches byte masks for bands and blends rows through them. For looks up the band's
 * spans among four slots by exact comparison. On a miss it overwrites the next slot in round-robin
 * order and builds its mask with MakeMask. The returned mask is rewritten once that slot is
 * reused, four misses later.
 */
#include "raster/BandMasks.h"

#include "raster/Bitmap.h"
#include "raster/RowPieces.h"

#include <cstring>

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// Walks the sorted spans left to right, zeroing each gap and filling each span with 0xFF, then
// zeros the tail; with width 10 and spans [2,4) and [7,8), pixels 0-1, 4-6 and 8-9 get 0.
void MakeMask(std::uint8_t* mask, std::span<const Region::Span> spans, int width)
{
    int x = 0;
    for (const Region::Span& s : spans) {
        FillPiece(mask + kBpp * x, 0, std::size_t(kBpp * (s.left - x)));
        FillPiece(mask + kBpp * s.left, 0xFF, std::size_t(kBpp * (s.right - s.left)));
        x = s.right;
    }
    FillPiece(mask + kBpp * x, 0, std::size_t(kBpp * (width - x)));
}

} // namespace

const std::uint8_t* BandMasks::For(std::span<const Region::Span> spans)
{
    // A hit needs the same span count and byte-for-byte equal spans.
    const std::size_t bytes = spans.size_bytes();
    for (const Slot& slot : slots_)
        if (slot.spans.size() == spans.size() && std::memcmp(slot.spans.data(), spans.data(), bytes) == 0)
            return slot.mask.data();
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    slot.spans.assign(spans.begin(), spans.end());
    // Sized to the whole row, kBpp bytes per pixel.
    slot.mask.resize(std::size_t(kBpp * width_));
    MakeMask(slot.mask.data(), spans, width_);
    return slot.mask.data();
}

// Plain byte loops: the compiler makes them wide for each processor.
#if defined(__x86_64__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void BlendRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict o, const std::uint8_t* __restrict p,
              const std::uint8_t* __restrict mask, int bytes)
{
    // A branch-free select: each mask byte is 0 or 0xFF, so every byte comes whole from either o
    // or p.
    for (int i = 0; i < bytes; ++i)
        d[i] = std::uint8_t((o[i] & ~mask[i]) | (p[i] & mask[i]));
}

#if defined(__x86_64__)
// One version is built per listed target, and the one that suits the processor is chosen when the
// program loads.
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void BlendRowInto(std::uint8_t* __restrict d, const std::uint8_t* __restrict p, const std::uint8_t* __restrict mask,
                  int bytes)
{
    // The same select done in place, with d standing in for o.
    for (int i = 0; i < bytes; ++i)
        d[i] = std::uint8_t((d[i] & ~mask[i]) | (p[i] & mask[i]));
}

} // namespace vantro
