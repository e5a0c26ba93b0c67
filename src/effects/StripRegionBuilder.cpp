#include "effects/StripRegionBuilder.h"

#include "raster/BandWriter.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vantro {

StripRegionBuilder::StripRegionBuilder(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0))
{
}

void StripRegionBuilder::BeginRows(int top, int bottom)
{
    Begin(rows_, top, bottom, height_, width_);
}

void StripRegionBuilder::BeginColumns(int left, int right)
{
    Begin(columns_, left, right, width_, height_);
}

void StripRegionBuilder::Begin(std::vector<Strip>& strips, int from, int to, int stripLimit,
                               int intervalLimit)
{
    from = std::max(from, 0);
    to = std::min(to, stripLimit);
    if (from >= to) {
        current_ = nullptr;
        return;
    }
    strips.push_back({from, to, int(intervals_.size()), 0});
    current_ = &strips;
    intervalLimit_ = intervalLimit;
}

// Sorts the intervals of each strip and merges those that overlap or touch,
// so that a strip's intervals can be walked down with one cursor; drops the
// strips left with none and orders the strips by their first row (column).
void StripRegionBuilder::Normalise(std::vector<Strip>& strips)
{
    for (Strip& strip : strips) {
        const auto begin = intervals_.begin() + strip.first;
        const auto end = begin + strip.count;
        // Pieces usually come in order, or in reverse order.
        const auto byFrom = [](const Interval& a, const Interval& b) { return a.from < b.from; };
        if (std::is_sorted(begin, end, [&](const Interval& a, const Interval& b) { return byFrom(b, a); }))
            std::reverse(begin, end);
        else if (!std::is_sorted(begin, end, byFrom))
            std::sort(begin, end, byFrom);
        auto last = begin;
        for (auto it = begin + 1; it < end; ++it) {
            if (it->from <= last->to)
                last->to = std::max(last->to, it->to);
            else
                *++last = *it;
        }
        strip.count = strip.count == 0 ? 0 : int(last - begin) + 1;
    }
    std::erase_if(strips, [](const Strip& s) { return s.count == 0; });
    const auto stripsByFrom = [](const Strip& a, const Strip& b) { return a.from < b.from; };
    if (!std::is_sorted(strips.begin(), strips.end(), stripsByFrom))
        std::stable_sort(strips.begin(), strips.end(), stripsByFrom);
}

namespace {

// The runs of set bits of `on` (indices [first, last]), cut after every index
// that `cuts` marks. Each word gives the runs' first and last bits at once:
// an index starts a run when it is set and the one before it is not or is
// cut; it ends one when it is set and is cut or the next is not set.
template <typename Run>
void ForEachRun(const std::vector<std::uint64_t>& on, const std::vector<std::uint64_t>& cuts, Run run)
{
    std::uint64_t carryOn = 0, carryCut = 0; // the last bit of the word before
    std::size_t first = 0;
    for (std::size_t w = 0; w < on.size(); ++w) {
        const std::uint64_t o = on[w], c = cuts[w];
        const std::uint64_t nextOn = w + 1 < on.size() ? on[w + 1] & 1 : 0;
        std::uint64_t starts = o & (~((o << 1) | carryOn) | (c << 1) | carryCut);
        std::uint64_t ends = o & (c | ~((o >> 1) | (nextOn << 63)));
        carryOn = o >> 63;
        carryCut = c >> 63;
        while (starts | ends) {
            const int s = starts ? std::countr_zero(starts) : 64, e = std::countr_zero(ends);
            if (s <= e) {
                first = w * 64 + std::size_t(s);
                starts &= starts - 1;
            } else {
                run(first, w * 64 + std::size_t(e));
                ends &= ends - 1;
            }
        }
    }
}

} // namespace

Region StripRegionBuilder::Build()
{
    Normalise(rows_);
    Normalise(columns_);

    // The pieces crossing a row change only at the edges of the row strips
    // and of the columns' intervals. Each column interval switches its column
    // on at its top and off at its bottom; the switches are bucketed by row.
    std::vector<std::uint8_t> isEdge(std::size_t(height_) + 1, 0);
    std::vector<int> switchesAt(std::size_t(height_) + 2,
                                0); // switches of row y: [switchesAt[y], switchesAt[y + 1])
    for (const Strip& row : rows_)
        isEdge[std::size_t(row.from)] = isEdge[std::size_t(row.to)] = 1;
    for (const Strip& column : columns_) {
        for (int k = column.first; k < column.first + column.count; ++k) {
            const Interval& v = intervals_[std::size_t(k)];
            isEdge[std::size_t(v.from)] = isEdge[std::size_t(v.to)] = 1;
            ++switchesAt[std::size_t(v.from) + 1];
            ++switchesAt[std::size_t(v.to) + 1];
        }
    }
    for (std::size_t y = 1; y < switchesAt.size(); ++y)
        switchesAt[y] += switchesAt[y - 1];
    std::vector<std::uint32_t> switches(std::size_t(switchesAt.back())); // column numbers
    {
        std::vector<int> fill(switchesAt.begin(), switchesAt.end() - 1);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const Strip& column = columns_[c];
            for (int k = column.first; k < column.first + column.count; ++k) {
                const Interval& v = intervals_[std::size_t(k)];
                switches[std::size_t(fill[std::size_t(v.from)]++)] = std::uint32_t(c);
                switches[std::size_t(fill[std::size_t(v.to)]++)] = std::uint32_t(c);
            }
        }
    }

    // Columns of one width, sorted by their left edges, have sorted right
    // edges too: a chain of neighbouring columns, each touching the next,
    // then ends where its last one does. A bit marks where a chain breaks.
    const std::size_t columnCount = columns_.size();
    const std::size_t words = (columnCount + 63) / 64;
    std::vector<std::uint64_t> chainEnds(words, 0);
    bool rightsSorted = true;
    for (std::size_t c = 0; c < columnCount; ++c) {
        if (c + 1 == columnCount || columns_[c + 1].from > columns_[c].to)
            chainEnds[c / 64] |= std::uint64_t(1) << (c % 64);
        if (c > 0)
            rightsSorted = rightsSorted && columns_[c - 1].to <= columns_[c].to;
    }

    Region result;
    BandWriter out(result);
    // One bit per column: whether it covers the current band. A column's
    // intervals neither overlap nor touch, so each switch flips its bit.
    std::vector<std::uint64_t> on(words, 0);
    std::vector<const Strip*> activeRows;
    std::vector<Interval> rowSpans, columnSpans;
    std::size_t nextRow = 0;
    const auto byFrom = [](const Interval& a, const Interval& b) { return a.from < b.from; };
    int top = -1;
    for (int y = 0; y <= height_; ++y) {
        if (!isEdge[std::size_t(y)])
            continue;
        if (top >= 0) {
            // The band [top, y): merge the intervals of the row strips over
            // it with the runs of columns covering it, both sorted by their
            // left ends, joining spans that overlap or touch.
            out.BeginBand();
            bool open = false;
            Interval span{};
            const auto take = [&](const Interval& s) {
                if (open && s.from <= span.to) {
                    span.to = std::max(span.to, s.to);
                    return;
                }
                if (open)
                    out.AddSpan(span.from, span.to);
                span = s;
                open = true;
            };
            std::size_t i = 0, j = 0;
            while (i < rowSpans.size() || j < columnSpans.size()) {
                if (j == columnSpans.size() ||
                    (i < rowSpans.size() && rowSpans[i].from <= columnSpans[j].from))
                    take(rowSpans[i++]);
                else
                    take(columnSpans[j++]);
            }
            if (open)
                out.AddSpan(span.from, span.to);
            out.EndBand(top, y);
        }
        if (y == height_)
            break;
        top = y;

        // What covers the band starting here. The columns' spans change only
        // where a column switches.
        const int firstSwitch = switchesAt[std::size_t(y)], endSwitch = switchesAt[std::size_t(y) + 1];
        for (int k = firstSwitch; k < endSwitch; ++k) {
            const std::uint32_t c = switches[std::size_t(k)];
            on[c / 64] ^= std::uint64_t(1) << (c % 64);
        }
        if (firstSwitch < endSwitch) {
            // Runs of covering columns, cut where a chain breaks.
            columnSpans.clear();
            ForEachRun(on, chainEnds, [&](std::size_t first, std::size_t last) {
                Interval run{columns_[first].from, columns_[last].to};
                if (!rightsSorted)
                    for (std::size_t c = first; c < last; ++c)
                        run.to = std::max(run.to, columns_[c].to);
                columnSpans.push_back(run);
            });
        }

        for (; nextRow < rows_.size() && rows_[nextRow].from <= y; ++nextRow)
            activeRows.push_back(&rows_[nextRow]);
        std::erase_if(activeRows, [y](const Strip* s) { return s->to <= y; });
        rowSpans.clear();
        for (const Strip* row : activeRows)
            rowSpans.insert(rowSpans.end(), intervals_.begin() + row->first,
                            intervals_.begin() + row->first + row->count);
        if (activeRows.size() > 1)
            std::sort(rowSpans.begin(), rowSpans.end(), byFrom);
    }

    rows_.clear();
    columns_.clear();
    intervals_.clear();
    current_ = nullptr;
    return result;
}

} // namespace vantro
