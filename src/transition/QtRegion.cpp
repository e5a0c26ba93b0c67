#include "transition/QtRegion.h"

#include <algorithm>
#include <vector>

namespace vantro {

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
    if (spanCount <= most) {
        rects.reserve(spanCount);
        for (const Region::Band& band : bands)
            for (const Region::Span& span : region.Spans(band))
                rects.emplace_back(span.left, band.top, span.right - span.left, band.bottom - band.top);
    } else {
        const std::size_t perRect = (bands.size() + most - 1) / most;
        for (std::size_t first = 0; first < bands.size(); first += perRect) {
            const std::size_t end = std::min(first + perRect, bands.size());
            int left = region.Spans(bands[first]).front().left;
            int right = region.Spans(bands[first]).back().right;
            for (std::size_t i = first + 1; i < end; ++i) {
                left = std::min(left, region.Spans(bands[i]).front().left);
                right = std::max(right, region.Spans(bands[i]).back().right);
            }
            rects.emplace_back(left, bands[first].top, right - left, bands[end - 1].bottom - bands[first].top);
        }
    }
    QRegion result;
    result.setRects(rects.data(), int(rects.size()));
    return result;
}

} // namespace vantro
