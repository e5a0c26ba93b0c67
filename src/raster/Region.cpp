#include "raster/Region.h"

#include "raster/BandWriter.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace vantro {

namespace {

using Span = Region::Span;
using Band = Region::Band;

// One set operation, told by which pixels it keeps. kStopsWithA / kStopsWithB:
// once that operand has no bands left, nothing more can be kept.
struct UnionOp
{
    static bool Keep(bool a, bool b) { return a || b; }
    static constexpr bool kStopsWithA = false, kStopsWithB = false;
};
struct IntersectOp
{
    static bool Keep(bool a, bool b) { return a && b; }
    static constexpr bool kStopsWithA = true, kStopsWithB = true;
};
struct SubtractOp
{
    static bool Keep(bool a, bool b) { return a && !b; }
    static constexpr bool kStopsWithA = true, kStopsWithB = false;
};
struct XorOp
{
    static bool Keep(bool a, bool b) { return a != b; }
    static constexpr bool kStopsWithA = false, kStopsWithB = false;
};

// Sweeps the edges of two sorted span lists from left to right. Edges at the
// same x are taken together, so a span that ends where the next begins comes
// out as one span.
template <class Op> void CombineSpans(std::span<const Span> a, std::span<const Span> b, BandWriter& out)
{
    if constexpr (std::is_same_v<Op, IntersectOp>) {
        // The overlaps of two lists whose spans never touch never touch
        // either: each pair of spans gives its overlap as it is.
        for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
            const int left = std::max(a[i].left, b[j].left), right = std::min(a[i].right, b[j].right);
            if (left < right)
                out.AddSpan(left, right);
            if (a[i].right < b[j].right)
                ++i;
            else
                ++j;
        }
        return;
    }
    std::size_t i = 0, j = 0;
    bool inA = false, inB = false, kept = false;
    int start = 0;
    for (;;) {
        const int xa = i < a.size() ? (inA ? a[i].right : a[i].left) : INT_MAX;
        const int xb = j < b.size() ? (inB ? b[j].right : b[j].left) : INT_MAX;
        const int x = std::min(xa, xb);
        if (x == INT_MAX)
            break;
        if (xa == x) {
            i += inA ? 1 : 0;
            inA = !inA;
        }
        if (xb == x) {
            j += inB ? 1 : 0;
            inB = !inB;
        }
        const bool keep = Op::Keep(inA, inB);
        if (keep != kept) {
            if (keep)
                start = x;
            else
                out.AddSpan(start, x);
            kept = keep;
        }
    }
}

// Sweeps the bands of both regions from the top down: between two successive
// band edges of either region each operand has one fixed span list, and the
// result's band there is the span-wise combination.
template <class Op> Region Combine(const Region& a, const Region& b)
{
    Region result;
    BandWriter out(result);
    const std::span<const Band> bandsA = a.Bands(), bandsB = b.Bands();
    std::size_t i = 0, j = 0;
    int y = std::min(bandsA.empty() ? INT_MAX : bandsA.front().top,
                     bandsB.empty() ? INT_MAX : bandsB.front().top);
    while (i < bandsA.size() || j < bandsB.size()) {
        if ((Op::kStopsWithA && i == bandsA.size()) || (Op::kStopsWithB && j == bandsB.size()))
            break;
        std::span<const Span> spansA, spansB;
        int endA = INT_MAX, endB = INT_MAX;
        if (i < bandsA.size()) {
            if (bandsA[i].top <= y) {
                spansA = a.Spans(bandsA[i]);
                endA = bandsA[i].bottom;
            } else {
                endA = bandsA[i].top;
            }
        }
        if (j < bandsB.size()) {
            if (bandsB[j].top <= y) {
                spansB = b.Spans(bandsB[j]);
                endB = bandsB[j].bottom;
            } else {
                endB = bandsB[j].top;
            }
        }
        const int end = std::min(endA, endB);
        if (!spansA.empty() || !spansB.empty()) {
            out.BeginBand();
            CombineSpans<Op>(spansA, spansB, out);
            out.EndBand(y, end);
        }
        y = end;
        if (i < bandsA.size() && bandsA[i].bottom == y)
            ++i;
        if (j < bandsB.size() && bandsB[j].bottom == y)
            ++j;
    }
    return result;
}

} // namespace

Region::Region(const Rect& r)
{
    if (r.IsEmpty())
        return;
    bands_.push_back({r.top, r.bottom, 0, 1});
    spans_.push_back({r.left, r.right});
}

Region Region::Union(const Region& o) const
{
    return Combine<UnionOp>(*this, o);
}

Region Region::Intersect(const Region& o) const
{
    return Combine<IntersectOp>(*this, o);
}

Region Region::Subtract(const Region& o) const
{
    return Combine<SubtractOp>(*this, o);
}

Region Region::Xor(const Region& o) const
{
    return Combine<XorOp>(*this, o);
}

void Region::Offset(int dx, int dy)
{
    for (Band& b : bands_) {
        b.top += dy;
        b.bottom += dy;
    }
    for (Span& s : spans_) {
        s.left += dx;
        s.right += dx;
    }
}

bool Region::Contains(int x, int y) const
{
    const auto band =
        std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.top; });
    if (band == bands_.begin() || y >= std::prev(band)->bottom)
        return false;
    const std::span<const Span> spans = Spans(*std::prev(band));
    const auto span =
        std::upper_bound(spans.begin(), spans.end(), x, [](int v, const Span& s) { return v < s.left; });
    return span != spans.begin() && x < std::prev(span)->right;
}

Rect Region::Bounds() const
{
    if (bands_.empty())
        return {};
    Rect r{INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom};
    for (const Band& b : bands_) {
        r.left = std::min(r.left, spans_[std::size_t(b.firstSpan)].left);
        r.right = std::max(r.right, spans_[std::size_t(b.firstSpan + b.spanCount - 1)].right);
    }
    return r;
}

bool operator==(const Region& a, const Region& b)
{
    // The normal form stores every set of pixels one way only.
    return a.bands_ == b.bands_ && a.spans_ == b.spans_;
}

} // namespace vantro
