#include "effects/RegionBuilders.h"

#include "effects/StripRegionBuilder.h"

namespace vantro {

namespace {

constexpr int kBar = 5; // thickness of one bar

// One pass of bars across the picture: bars lie along `length` (the width
// for rows) and are stacked across `across`. begin(from, to) starts the bar
// covering [from, to) across the picture.
template <typename Begin>
void AddBars(StripRegionBuilder& strips, Begin begin, int extent, int kind, int band, int length, int across)
{
    const bool fromFar = kind == 1 || kind == 5 || kind == 3; // the right (bottom) edge first
    if (extent <= length) {
        // Every second bar grows; one band short of the far edge it snaps
        // there, so the last step does not leave a sliver of old picture.
        const int e = extent + band > length ? length : extent;
        for (int i = 0; i < across + kBar; i += 2 * kBar) {
            begin(i, i + kBar);
            if (fromFar)
                strips.Add(length - e, length);
            else
                strips.Add(0, e);
            if (kind == 3) {
                begin(i + kBar, i + 2 * kBar);
                strips.Add(0, e);
            }
        }
        return;
    }
    // The first bars stand whole; the others grow by what the extent passes
    // the picture.
    for (int i = kBar; i < across + kBar; i += 2 * kBar) {
        begin(i - kBar, i);
        strips.Add(0, length);
        begin(i, i + kBar);
        if (kind == 1 || kind == 4)
            strips.Add(2 * length - extent, length);
        else if (kind == 2 || kind == 5)
            strips.Add(0, extent - length);
    }
}

} // namespace

Region BarsRegion(int eH, int eV, int kindH, int kindV, int band, int w, int h)
{
    StripRegionBuilder strips(w, h);
    if (kindH != 0)
        AddBars(
            strips, [&](int from, int to) { strips.BeginRows(from, to); }, eH, kindH, band, w, h);
    if (kindV != 0)
        AddBars(
            strips, [&](int from, int to) { strips.BeginColumns(from, to); }, eV, kindV, band, h, w);
    return strips.Build();
}

} // namespace vantro
