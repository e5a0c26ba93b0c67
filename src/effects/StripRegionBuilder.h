#pragma once

#include "raster/Region.h"

#include <algorithm>

#include <vector>

namespace vantro {

// Builds the region of a reveal made of strips laid across the picture: row
// strips (a run of rows holding a few x-intervals) and column strips (a run
// of columns holding a few y-intervals), the whole clipped to the picture
// (0, 0, width, height), since only that part is ever drawn.
//
// Bars, shreds and speckles add thousands of such pieces per frame, and the
// pieces of the column strips cross every row band. Uniting them as loose
// rectangles would sort every piece crossing a band again for each band;
// here the columns are kept in x order once, each switched on and off where
// its intervals begin and end, and their runs are only gathered again at the
// rows where some column switches; every band comes out in normal form at
// once.
class StripRegionBuilder
{
public:
    StripRegionBuilder(int width, int height);

    // Starts a strip of the rows [top, bottom): the intervals added next are
    // x-intervals on those rows.
    void BeginRows(int top, int bottom);
    // Starts a strip of the columns [left, right): the intervals added next
    // are y-intervals on those columns.
    void BeginColumns(int left, int right);
    // Adds the interval [from, to) to the current strip; an empty one adds
    // nothing.
    void Add(int from, int to)
    {
        if (!current_)
            return;
        from = std::max(from, 0);
        to = std::min(to, intervalLimit_);
        if (from >= to)
            return;
        intervals_.push_back({from, to});
        ++current_->back().count;
    }

    // The union of every strip; the builder is empty again afterwards.
    Region Build();

private:
    struct Interval
    {
        int from;
        int to;
    };
    struct Strip
    {
        int from; // first row (column) of the strip
        int to;   // one past its last
        int first;
        int count; // intervals [first, first + count) of intervals_
    };

    void Begin(std::vector<Strip>& strips, int from, int to, int stripLimit, int intervalLimit);
    void Normalise(std::vector<Strip>& strips);

    int width_;
    int height_;
    std::vector<Strip> rows_;
    std::vector<Strip> columns_;
    std::vector<Interval> intervals_;
    // The strips whose last one Add extends; none while the current strip
    // lies outside the picture.
    std::vector<Strip>* current_ = nullptr;
    int intervalLimit_ = 0; // the picture's length along the current strip
};

} // namespace vantro
