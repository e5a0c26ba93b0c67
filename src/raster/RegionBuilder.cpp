#include "raster/Region.h"

namespace vantro {

void RegionBuilder::AddRect(const Rect& r)
{
    if (!r.IsEmpty())
        rects_.push_back(r);
}

void RegionBuilder::AddPolygon(std::span<const Point> points)
{
    // Each polygon is filled on its own; the pieces are then united.
    AddRegion(Region::FromPolygon(points));
}

void RegionBuilder::AddRegion(const Region& r)
{
    for (const Region::Band& band : r.Bands())
        for (const Region::Span& span : r.Spans(band))
            rects_.push_back({span.left, band.top, span.right, band.bottom});
}

Region RegionBuilder::Build()
{
    Region result = Region::FromRects(rects_);
    rects_.clear();
    return result;
}

} // namespace vantro
