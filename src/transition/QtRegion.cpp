#include "transition/QtRegion.h"

#include <algorithm>
#include <vector>

namespace vantro {

namespace {

// The spans of a run of bands as one row of them: sorted, and those that
// overlap or touch joined.
void JoinSpans(std::vector<Region::Span>& spans)
{
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
    std::size_t kept = 0;
    for (const Region::Span& span : spans) {
        if (kept > 0 && span.left <= spans[kept - 1].right)
            spans[kept - 1].right = std::max(spans[kept - 1].right, span.right);
        else
            spans[kept++] = span;
    }
    spans.resize(kept);
}

} // namespace

QRegion ToQRegion(const Region& region, int maxRects)
{
    const std::span<const Region::Band> bands = region.Bands();
    std::size_t spanCount = 0;
    for (const Region::Band& band : bands)
        spanCount += std::size_t(band.spanCount);
    const std::size_t most = std::size_t(std::max(maxRects, 1));

    // Both forms keep the order Qt asks of a region's rectangles: by rows,
    // then by columns, none touching its neighbour in a row.
    std::vector<QRect> rects;
    constexpr std::size_t kSpansPerRun = 4;
    if (spanCount <= most) {
        rects.reserve(spanCount);
        for (const Region::Band& band : bands)
            for (const Region::Span& span : region.Spans(band))
                rects.emplace_back(span.left, band.top, span.right - span.left, band.bottom - band.top);
    } else if (most < 2 * kSpansPerRun) {
        const Rect bounds = region.Bounds();
        rects.emplace_back(bounds.left, bounds.top, bounds.Width(), bounds.Height());
    } else {
        // Runs of bands of about equal height, each covered by the spans of
        // all its bands joined: the edge of a shape that grows moves little
        // from one row to the next, so a run keeps to its few columns. A run
        // whose spans stay many becomes one rectangle from its leftmost to
        // its rightmost pixel. A run ends before the band that would take it
        // past runHeight rows, so every two runs advance by that many: there
        // are at most twice `runs` runs.
        const std::size_t runs = most / (2 * kSpansPerRun);
        const Rect bounds = region.Bounds();
        const int runHeight = std::max(1, int((std::size_t(bounds.Height()) + runs - 1) / runs));
        std::vector<Region::Span> spans;
        for (std::size_t first = 0; first < bands.size();) {
            const int top = bands[first].top;
            std::size_t end = first;
            spans.clear();
            while (end < bands.size() && (end == first || bands[end].bottom - top <= runHeight)) {
                const std::span<const Region::Span> own = region.Spans(bands[end]);
                spans.insert(spans.end(), own.begin(), own.end());
                ++end;
            }
            JoinSpans(spans);
            if (spans.size() > kSpansPerRun)
                spans = {{spans.front().left, spans.back().right}};
            const int bottom = bands[end - 1].bottom;
            for (const Region::Span& span : spans)
                rects.emplace_back(span.left, top, span.right - span.left, bottom - top);
            first = end;
        }
    }
    QRegion result;
    result.setRects(rects.data(), int(rects.size()));
    return result;
}

} // namespace vantro
