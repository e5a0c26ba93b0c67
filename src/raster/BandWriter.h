#pragma once

#include "raster/Region.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <vector>

namespace vantro {

// Appends bands to a region from the top down and keeps its normal form: a
// band whose spans equal those of the band just above it, and which touches
// it, only extends that band. Every producer of regions (set operations,
// rectangle sets, polygons, rounded rectangles) writes through this one place.
class BandWriter
{
public:
    explicit BandWriter(Region& out) : bands_(out.bands_), spans_(out.spans_) {}

    // Spans of the band being written go between BeginBand and EndBand; they
    // must come sorted and neither overlapping nor touching.
    void BeginBand() { first_ = spans_.size(); }
    void AddSpan(int left, int right)
    {
        assert(left < right && "BandWriter: empty span");
        assert((spans_.size() == first_ || spans_.back().right < left) &&
               "BandWriter: spans must be sorted and must not touch");
        spans_.push_back({left, right});
    }
    void EndBand(int top, int bottom)
    {
        assert(top < bottom && "BandWriter: empty band");
        const std::size_t count = spans_.size() - first_;
        if (count == 0)
            return;
        if (!bands_.empty()) {
            Region::Band& last = bands_.back();
            assert(last.bottom <= top && "BandWriter: bands must come from the top down");
            if (last.bottom == top && std::size_t(last.spanCount) == count &&
                std::equal(spans_.begin() + last.firstSpan, spans_.begin() + last.firstSpan + last.spanCount,
                           spans_.begin() + std::ptrdiff_t(first_))) {
                last.bottom = bottom;
                spans_.resize(first_);
                return;
            }
        }
        bands_.push_back({top, bottom, int(first_), int(count)});
    }

private:
    std::vector<Region::Band>& bands_;
    std::vector<Region::Span>& spans_;
    std::size_t first_ = 0;
};

} // namespace vantro
