// The region builders that draw random numbers: shreds, speckles and random
// squares. Each draws afresh at every frame, so their edges flicker as they
// advance; the order of the draws is part of the frame (one seed, one frame).
#include "effects/RegionBuilders.h"

#include "effects/StripRegionBuilder.h"
#include "raster/Random.h"

#include <algorithm>
#include <vector>

namespace vantro {

namespace {

constexpr int kShred = 5; // the step between shred strips

// One pass of shreds: strips stacked across `across`, each reaching `extent`
// along `length` with jittered ends. begin(from, to) starts a strip.
template <typename Begin>
void AddShreds(StripRegionBuilder& strips, Begin begin, int extent, int kind, int length, int across)
{
    // The jitter stops at the end, so the last frame covers the picture.
    const int jitter = extent < length ? length / 7 : 0;
    // Strips overlap by the remainder, so the last one reaches the far edge.
    const int thickness = kShred + across % kShred;
    for (int i = 0; i < across; i += kShred) {
        const int r1 = Random(jitter);
        const int r2 = Random(jitter);
        const int r3 = Random(jitter);
        const int r4 = Random(jitter);
        begin(i, i + thickness);
        switch (kind) {
        case 1:
            strips.Add(length - extent + r1 - r2, length);
            break;
        case 2:
            strips.Add(0, extent + r1 - r2);
            break;
        case 3:
            strips.Add((length - extent + r1 - r2) / 2, length / 2);
            strips.Add(length / 2, (length + extent + r3 - r4) / 2);
            break;
        case 4:
            strips.Add(length - (extent + r1 - r2) / 2, length);
            strips.Add(0, (extent + r3 - r4) / 2);
            break;
        default:
            break;
        }
    }
}

// One pass of speckles: lines of squares stacked across `across` at half a
// square's step, each with its solid part along `length` and squares drawn
// ahead of the solid edge.
template <typename Begin>
void AddSpeckles(StripRegionBuilder& strips, Begin begin, int extent, int kind, int length, int across)
{
    const int zone = extent < length ? length / 10 : 0;
    const int size = std::max(zone / 20, 2);
    const int count = zone / size;
    const int near = (3 * zone / size) / 4;
    const bool fromFar = kind == 1; // from the right (bottom) edge
    // The squares a line shows, noted without a branch on the draw: which
    // squares show is random, and a branch on it would be mispredicted half
    // the time.
    std::vector<int> shown(std::size_t(std::max(count, 0)));
    for (int line = 0; line < across; line += size / 2) {
        begin(line, line + size);
        // Squares nearer the edge come with chance min(2/n, 1), farther
        // ones with 1/n.
        std::size_t showing = 0;
        for (int n = count; n >= 1; --n) {
            const int r = Random(n);
            shown[showing] = n;
            showing += n <= near ? r <= 1 : r == 0;
        }
        for (std::size_t k = 0; k < showing; ++k) {
            const int n = shown[k];
            if (fromFar)
                strips.Add(length - extent - n * size, length - extent - n * size + size);
            else
                strips.Add(extent + (n - 1) * size, extent + n * size);
        }
        // The solid part after the squares, so that the line's pieces come
        // in order (or in reverse order) of position.
        if (fromFar)
            strips.Add(length - extent, length);
        else
            strips.Add(0, extent);
    }
}

} // namespace

Region ShredRegion(int dx, int dy, int kindH, int kindV, int w, int h)
{
    StripRegionBuilder strips(w, h);
    if (kindH != 0)
        AddShreds(
            strips, [&](int from, int to) { strips.BeginRows(from, to); }, dx, kindH, w, h);
    if (kindV != 0)
        AddShreds(
            strips, [&](int from, int to) { strips.BeginColumns(from, to); }, dy, kindV, h, w);
    return strips.Build();
}

Region SpeckleRegion(int dx, int dy, int kindH, int kindV, int w, int h)
{
    StripRegionBuilder strips(w, h);
    if (kindH != 0)
        AddSpeckles(
            strips, [&](int from, int to) { strips.BeginRows(from, to); }, dx, kindH, w, h);
    if (kindV != 0)
        AddSpeckles(
            strips, [&](int from, int to) { strips.BeginColumns(from, to); }, dy, kindV, h, w);
    return strips.Build();
}

Region RandomSquaresRegion(int w, int h, int progress)
{
    if (w <= 0 || h <= 0)
        return {};
    const int d = std::max(std::min(w, h) / 50 + progress / 10, 1);
    const int columns = (w + d - 1) / d, rows = (h + d - 1) / d;
    // Drawn column by column; laid out row by row.
    std::vector<char> shown(std::size_t(columns) * std::size_t(rows));
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j)
            shown[std::size_t(j) * std::size_t(columns) + std::size_t(i)] = Random(100) < progress;
    StripRegionBuilder strips(w, h);
    for (int j = 0; j < rows; ++j) {
        strips.BeginRows(j * d - d, j * d + d);
        for (int i = 0; i < columns; ++i)
            if (shown[std::size_t(j) * std::size_t(columns) + std::size_t(i)])
                strips.Add(i * d - d, i * d + d);
    }
    return strips.Build();
}

} // namespace vantro
