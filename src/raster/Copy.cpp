// Copies between bitmaps: plain, stretched, mirrored, and limited to a region.
// They all share one plan: which destination pixels are written and which
// source row and column each one reads, worked out once per call.
#include "raster/RasterOps.h"

#include "raster/BandMasks.h"
#include "raster/ColumnMap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// One axis of a stretch copy: destination coordinates [first, first + n) and
// the source coordinate each reads, all inside both bitmaps.
struct Axis
{
    int first = 0;
    std::vector<int> source;
    bool plain = false; // source[i] == source[0] + i

    int Count() const { return int(source.size()); }
    int SourceMin() const { return std::min(source.front(), source.back()); }
    int SourceMax() const { return std::max(source.front(), source.back()); }
};

// Destination coordinate d of [rFrom, rTo) reads source coordinate
// sFrom + ((2(d - rFrom) + 1) * sLen) div (2 rLen), or, mirrored, that many
// steps in from sTo - 1. The quotient is stepped along with its remainder, so
// no division is made per coordinate. The mapping is monotonic, so the
// coordinates whose source lies inside the source bitmap form one run.
bool MapAxis(int rFrom, int rTo, int sFrom, int sTo, int dstLimit, int srcLimit, bool mirror, Axis& axis)
{
    if (rTo <= rFrom || sTo <= sFrom)
        return false;
    const int d0 = std::max(rFrom, 0), d1 = std::min(rTo, dstLimit);
    if (d0 >= d1)
        return false;
    const std::int64_t rLen = std::int64_t(rTo) - rFrom, sLen = std::int64_t(sTo) - sFrom;
    const std::int64_t den = 2 * rLen;
    const __int128 start = __int128(2 * (std::int64_t(d0) - rFrom) + 1) * sLen;
    std::int64_t q = std::int64_t(start / den), rem = std::int64_t(start % den);
    const std::int64_t stepQ = (2 * sLen) / den, stepR = (2 * sLen) % den;
    axis.source.resize(std::size_t(d1 - d0));
    for (int& s : axis.source) {
        s = int(mirror ? sTo - 1 - q : sFrom + q);
        q += stepQ;
        rem += stepR;
        if (rem >= den) {
            ++q;
            rem -= den;
        }
    }
    const auto inside = [srcLimit](int s) { return s >= 0 && s < srcLimit; };
    const auto begin = std::find_if(axis.source.begin(), axis.source.end(), inside);
    const auto end = std::find_if_not(begin, axis.source.end(), inside);
    axis.first = d0 + int(begin - axis.source.begin());
    axis.source.erase(end, axis.source.end());
    axis.source.erase(axis.source.begin(), begin);
    axis.plain = !mirror && rLen == sLen;
    return !axis.source.empty();
}

// Equal sizes, no mirroring, within one bitmap: rows and spans taken in an
// order that reads each source pixel before it is overwritten.
void ShiftInPlace(Bitmap& bitmap, const Region& area, int dx, int dy)
{
    const std::span<const Region::Band> bands = area.Bands();
    const auto copyRow = [&](const Region::Band& band, int y) {
        std::uint8_t* row = bitmap.Row(y);
        const std::uint8_t* from = bitmap.Row(y - dy);
        const std::span<const Region::Span> spans = area.Spans(band);
        const auto copySpan = [&](const Region::Span& s) {
            std::memmove(row + kBpp * s.left, from + kBpp * (s.left - dx),
                         std::size_t(kBpp * (s.right - s.left)));
        };
        if (dx > 0)
            std::for_each(spans.rbegin(), spans.rend(), copySpan);
        else
            std::for_each(spans.begin(), spans.end(), copySpan);
    };
    if (dy > 0) {
        for (auto band = bands.rbegin(); band != bands.rend(); ++band)
            for (int y = band->bottom - 1; y >= band->top; --y)
                copyRow(*band, y);
    } else {
        for (const Region::Band& band : bands)
            for (int y = band.top; y < band.bottom; ++y)
                copyRow(band, y);
    }
}

// +1 when every destination row reads a source row at or below itself, -1
// when at or above itself, else 0. Rows written in that order (top-down for
// +1, bottom-up for -1) never overwrite a row that is still to be read.
int SafeRowOrder(const Axis& rows)
{
    bool down = true, up = true;
    for (int i = 0; i < rows.Count(); ++i) {
        const int y = rows.first + i;
        down = down && rows.source[std::size_t(i)] >= y;
        up = up && rows.source[std::size_t(i)] <= y;
    }
    return down ? 1 : up ? -1 : 0;
}

// A copy of a bitmap onto itself whose rows can be written in a safe order:
// each source row is taken into a line buffer just before its destination
// row is written, instead of copying the whole read area first.
void StretchRowsInPlace(Bitmap& bitmap, const Region& area, const Rect& target, const Axis& cols,
                        const Axis& rows, const Rect& read, int order)
{
    const ColumnMap columns(cols.source, read.left);
    std::vector<std::uint8_t> line(std::size_t(kBpp * read.Width()) + Bitmap::kSlack);
    const auto writeRow = [&](const Region::Band& band, int y) {
        const int sy = rows.source[std::size_t(y - target.top)];
        std::memcpy(line.data(), bitmap.Row(sy) + kBpp * read.left, std::size_t(kBpp * read.Width()));
        for (const Region::Span& sp : area.Spans(band))
            columns.CopyRun(bitmap.Row(y) + kBpp * target.left, line.data(), sp.left - target.left,
                            sp.right - target.left);
    };
    const std::span<const Region::Band> bands = area.Bands();
    if (order > 0) {
        for (const Region::Band& band : bands)
            for (int y = band.top; y < band.bottom; ++y)
                writeRow(band, y);
    } else {
        for (auto band = bands.rbegin(); band != bands.rend(); ++band)
            for (int y = band->bottom - 1; y >= band->top; --y)
                writeRow(*band, y);
    }
}

// The stretch copy of s of src into r of dst, limited to clip when one is
// given.
void Stretch(Bitmap& dst, const Region* clip, const Rect& r, const Bitmap& src, const Rect& s, bool mirrorH,
             bool mirrorV)
{
    if (dst.IsEmpty() || src.IsEmpty())
        return;
    Axis cols, rows;
    if (!MapAxis(r.left, r.right, s.left, s.right, dst.Width(), src.Width(), mirrorH, cols) ||
        !MapAxis(r.top, r.bottom, s.top, s.bottom, dst.Height(), src.Height(), mirrorV, rows))
        return;
    const Rect target{cols.first, rows.first, cols.first + cols.Count(), rows.first + rows.Count()};
    // A clip that already lies inside the target (the usual case: a style's
    // region within its picture) is used as it is, not copied.
    Region clipped;
    const Region* areaOf = &clipped;
    if (!clip)
        clipped = Region(target);
    else if (const Rect bounds = clip->Bounds(); bounds.Intersect(target) == bounds)
        areaOf = clip;
    else
        clipped = clip->Intersect(Region(target));
    const Region& area = *areaOf;
    if (area.IsEmpty())
        return;

    // Copying a bitmap onto itself must give what reading the whole source
    // first would give. A plain shift gets that from the order of the copy;
    // any other overlap reads from a copy of the part that is read.
    const Rect read{cols.SourceMin(), rows.SourceMin(), cols.SourceMax() + 1, rows.SourceMax() + 1};
    Bitmap readCopy;
    const std::uint8_t* base = src.Bits();
    int pitch = src.Pitch(), originX = 0, originY = 0;
    if (&dst == &src && !target.Intersect(read).IsEmpty()) {
        if (cols.plain && rows.plain) {
            ShiftInPlace(dst, area, target.left - read.left, target.top - read.top);
            return;
        }
        if (const int order = SafeRowOrder(rows); order != 0) {
            StretchRowsInPlace(dst, area, target, cols, rows, read, order);
            return;
        }
        readCopy = Bitmap(read.Width(), read.Height());
        for (int y = read.top; y < read.bottom; ++y)
            std::memcpy(readCopy.Row(y - read.top), src.Row(y) + kBpp * read.left,
                        std::size_t(kBpp * read.Width()));
        base = readCopy.Bits();
        pitch = readCopy.Pitch();
        originX = read.left;
        originY = read.top;
    }

    const ColumnMap columns(cols.source, originX);
    BandMasks masks(dst.Width());
    for (const Region::Band& band : area.Bands()) {
        const std::span<const Region::Span> spans = area.Spans(band);
        if (cols.plain && FinelyCut(spans.size(), spans.back().right - spans.front().left)) {
            // A finely cut band of a plain copy: whole rows through a mask.
            const std::uint8_t* mask = masks.For(spans);
            const int left = spans.front().left, right = spans.back().right;
            const int sourceLeft = cols.source[std::size_t(left - target.left)] - originX;
            for (int y = band.top; y < band.bottom; ++y) {
                const std::uint8_t* srcRow =
                    base + std::ptrdiff_t(rows.source[std::size_t(y - target.top)] - originY) * pitch;
                BlendRowInto(dst.Row(y) + kBpp * left, srcRow + kBpp * sourceLeft, mask + kBpp * left,
                             kBpp * (right - left));
            }
            continue;
        }
        for (int y = band.top; y < band.bottom; ++y) {
            const int sy = rows.source[std::size_t(y - target.top)];
            std::uint8_t* row = dst.Row(y);
            if (y > band.top && sy == rows.source[std::size_t(y - 1 - target.top)]) {
                // Enlarged rows repeat: the row above already holds this one.
                const std::uint8_t* above = dst.Row(y - 1);
                for (const Region::Span& sp : spans)
                    std::memcpy(row + kBpp * sp.left, above + kBpp * sp.left,
                                std::size_t(kBpp * (sp.right - sp.left)));
                continue;
            }
            const std::uint8_t* srcRow = base + std::ptrdiff_t(sy - originY) * pitch;
            // The source row that the row below reads, unless it is this
            // one again or the band ends there.
            const std::uint8_t* nextRow = nullptr;
            if (!cols.plain && y + 1 < band.bottom && rows.source[std::size_t(y + 1 - target.top)] != sy)
                nextRow =
                    base + std::ptrdiff_t(rows.source[std::size_t(y + 1 - target.top)] - originY) * pitch;
            for (const Region::Span& sp : spans)
                columns.CopyRun(row + kBpp * target.left, srcRow, sp.left - target.left,
                                sp.right - target.left, nextRow);
        }
    }
}

} // namespace

void StretchCopy(Bitmap& dst, const Rect& r, const Bitmap& src, const Rect& s, bool mirrorH, bool mirrorV)
{
    Stretch(dst, nullptr, r, src, s, mirrorH, mirrorV);
}

void Draw(Bitmap& dst, int x, int y, const Bitmap& src)
{
    Stretch(dst, nullptr, Rect{x, y, x + src.Width(), y + src.Height()}, src, src.Bounds(), false, false);
}

void DrawThroughRegion(Bitmap& dst, const Region& clip, int x, int y, const Bitmap& src)
{
    Stretch(dst, &clip, Rect{x, y, x + src.Width(), y + src.Height()}, src, src.Bounds(), false, false);
}

void StretchCopyThroughRegion(Bitmap& dst, const Region& clip, const Rect& r, const Bitmap& src,
                              const Rect& s)
{
    Stretch(dst, &clip, r, src, s, false, false);
}

} // namespace vantro
