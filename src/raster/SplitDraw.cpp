// The frame of a reveal in one pass over the screen: the new picture inside
// the style's region, the old frame everywhere else. Drawing the old frame
// whole and then the picture over it writes most pixels twice; here each is
// written once, from whichever source it takes.
#include "raster/RasterOps.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// Rows cut into more pieces than this are blended through a byte mask made
// once per band instead: past it the cost of starting each piece outweighs
// reading both sources whole.
constexpr std::size_t kMaskedSpans = 12;

template <int N> inline void Move(std::uint8_t* d, const std::uint8_t* s)
{
    std::uint8_t word[N];
    std::memcpy(word, s, N);
    std::memcpy(d, word, N);
}

// Two moves of N bytes from both ends of a piece of n bytes, N <= n <= 2N:
// both are read before either is written, so they may overlap.
template <int N> inline void MoveEnds(std::uint8_t* d, const std::uint8_t* s, std::size_t n)
{
    std::uint8_t head[N], tail[N];
    std::memcpy(head, s, N);
    std::memcpy(tail, s + n - N, N);
    std::memcpy(d, head, N);
    std::memcpy(d + n - N, tail, N);
}

// Copies exactly n bytes (a whole number of pixels). The short pieces of a
// finely cut row are moved inline in at most four words instead of through a
// call of memcpy each.
inline void CopyPiece(std::uint8_t* d, const std::uint8_t* s, std::size_t n)
{
    if (n > 64) {
        std::memcpy(d, s, n);
    } else if (n > 32) {
        MoveEnds<32>(d, s, n);
    } else if (n >= 16) {
        MoveEnds<16>(d, s, n);
    } else if (n >= 8) {
        MoveEnds<8>(d, s, n);
    } else if (n >= 4) {
        MoveEnds<4>(d, s, n);
    } else if (n == 3) {
        MoveEnds<2>(d, s, n);
    }
}

// Sets n bytes to `value`, short runs inline as CopyPiece moves them.
inline void FillPiece(std::uint8_t* d, std::uint8_t value, std::size_t n)
{
    static constexpr std::uint8_t kZeros[64] = {};
    static constexpr auto kOnes = [] {
        std::array<std::uint8_t, 64> ones{};
        ones.fill(0xFF);
        return ones;
    }();
    if (n > 64)
        std::memset(d, value, n);
    else
        CopyPiece(d, value ? kOnes.data() : kZeros, n);
}

// The mask of one band's row: 0xFF on the bytes of its spans, 0 elsewhere.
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

// The masks of the last few bands made. Bars and grids cut their rows into
// a few patterns that come back band after band; a pattern seen again costs
// a comparison of its spans instead of a new mask.
class BandMasks
{
public:
    explicit BandMasks(int width) : width_(width) {}

    const std::uint8_t* For(std::span<const Region::Span> spans)
    {
        const std::size_t bytes = spans.size_bytes();
        for (const Slot& slot : slots_)
            if (slot.spans.size() == spans.size() && std::memcmp(slot.spans.data(), spans.data(), bytes) == 0)
                return slot.mask.data();
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        slot.spans.assign(spans.begin(), spans.end());
        slot.mask.resize(std::size_t(kBpp * width_));
        MakeMask(slot.mask.data(), spans, width_);
        return slot.mask.data();
    }

private:
    struct Slot
    {
        std::vector<Region::Span> spans;
        std::vector<std::uint8_t> mask;
    };
    int width_;
    std::array<Slot, 4> slots_;
    std::size_t next_ = 0;
};

// d = o outside the mask's set bytes, p inside them.
#if defined(__x86_64__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void BlendRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict o, const std::uint8_t* __restrict p,
              const std::uint8_t* __restrict mask, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        d[i] = std::uint8_t((o[i] & ~mask[i]) | (p[i] & mask[i]));
}

// One row: outside's pixels up to each span, inside's over it.
void WalkRow(std::uint8_t* d, const std::uint8_t* o, const std::uint8_t* p,
             std::span<const Region::Span> spans, int width)
{
    int x = 0;
    for (const Region::Span& s : spans) {
        CopyPiece(d + kBpp * x, o + kBpp * x, std::size_t(kBpp * (s.left - x)));
        CopyPiece(d + kBpp * s.left, p + kBpp * s.left, std::size_t(kBpp * (s.right - s.left)));
        x = s.right;
    }
    CopyPiece(d + kBpp * x, o + kBpp * x, std::size_t(kBpp * (width - x)));
}

} // namespace

void DrawSplitByRegion(Bitmap& dst, const Region& clip, const Bitmap& inside, const Bitmap& outside)
{
    const Rect bounds = dst.Bounds();
    if (&dst == &inside || &dst == &outside || !(inside.Bounds() == bounds) ||
        !(outside.Bounds() == bounds)) {
        Draw(dst, 0, 0, outside);
        DrawThroughRegion(dst, clip, 0, 0, inside);
        return;
    }
    if (dst.IsEmpty())
        return;
    Region clipped;
    const Region* area = &clip;
    if (const Rect b = clip.Bounds(); !(b.Intersect(bounds) == b)) {
        clipped = clip.Intersect(Region(bounds));
        area = &clipped;
    }

    const int width = dst.Width(), pitch = dst.Pitch();
    // Rows that no band reaches are the old frame: one copy for each run of
    // them (the three bitmaps share a pitch).
    const auto outsideRows = [&](int from, int to) {
        if (from < to)
            std::memcpy(dst.Row(from), outside.Row(from), std::size_t(to - from) * std::size_t(pitch));
    };
    BandMasks masks(width);
    int y = 0;
    for (const Region::Band& band : area->Bands()) {
        outsideRows(y, band.top);
        const std::span<const Region::Span> spans = area->Spans(band);
        if (spans.size() > kMaskedSpans) {
            const std::uint8_t* mask = masks.For(spans);
            for (int row = band.top; row < band.bottom; ++row)
                BlendRow(dst.Row(row), outside.Row(row), inside.Row(row), mask, kBpp * width);
        } else {
            for (int row = band.top; row < band.bottom; ++row)
                WalkRow(dst.Row(row), outside.Row(row), inside.Row(row), spans, width);
        }
        y = band.bottom;
    }
    outsideRows(y, dst.Height());
}

} // namespace vantro
