// The ways to make a region from a shape: a set of rectangles, polygons under
// nonzero winding, a rounded rectangle. Each writes its bands once, from the
// top down, through BandWriter.
#include "raster/Region.h"

#include "raster/BandWriter.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

namespace vantro {

namespace {

using Span = Region::Span;

// Polygon crossings are computed exactly in 64-bit integers; that holds for
// coordinates up to this size, far beyond any screen.
constexpr int kMaxPolygonCoordinate = 1 << 29;

// Floor division and its non-negative remainder, for a positive divisor.
struct Quotient
{
    std::int64_t q, r;
};
Quotient FloorDivide(std::int64_t num, std::int64_t den)
{
    Quotient d{num / den, num % den};
    if (d.r < 0) {
        d.r += den;
        --d.q;
    }
    return d;
}

// An edge of a polygon that is not horizontal, upper end first. It crosses
// the centre line y + 0.5 of the rows [top, bottom).
struct Edge
{
    std::int64_t x0, y0, x1, y1;
    int winding; // +1 downwards, -1 upwards

    int Top() const { return int(y0); }
    int Bottom() const { return int(y1); }

    // The first pixel whose centre lies at or right of the crossing with row
    // y's centre line is ceil(x - 0.5), x = x0 + (y + 0.5 - y0)(x1 - x0)/(y1 - y0):
    // in doubled coordinates, num / den below. The quotient is stepped from
    // row to row with its remainder, exact and without a division per row.
    void StartAt(int y)
    {
        den = 2 * (y1 - y0);
        at = FloorDivide((2 * x0 - 1) * (y1 - y0) + (2 * std::int64_t(y) + 1 - 2 * y0) * (x1 - x0), den);
        step = FloorDivide(2 * (x1 - x0), den);
    }
    int Pixel() const { return int(at.q + (at.r > 0 ? 1 : 0)); }
    void NextRow()
    {
        at.q += step.q;
        at.r += step.r;
        if (at.r >= den) {
            at.r -= den;
            ++at.q;
        }
    }

    std::int64_t den = 0;
    Quotient at{}, step{};
};

void AddEdges(std::span<const Point> points, std::vector<Edge>& edges)
{
    const std::size_t n = points.size();
    if (n < 3)
        return; // encloses nothing
    for (std::size_t k = 0; k < n; ++k) {
        const Point p = points[k], q = points[(k + 1) % n];
        assert(std::abs(p.x) <= kMaxPolygonCoordinate && std::abs(p.y) <= kMaxPolygonCoordinate &&
               "polygon coordinates out of range");
        if (p.y == q.y)
            continue; // never crosses a centre line
        if (p.y < q.y)
            edges.push_back({p.x, p.y, q.x, q.y, +1});
        else
            edges.push_back({q.x, q.y, p.x, p.y, -1});
    }
}

// Nonzero winding, row by row: on each row the crossings of the active edges,
// as pixel boundaries, sorted; pixel x is inside when the windings of the
// crossings at or left of it do not sum to zero. Equal rows merge into bands.
Region ScanEdges(std::vector<Edge>& edges)
{
    Region result;
    if (edges.empty())
        return result;
    BandWriter out(result);
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    // The active edges in the order of their crossings. That order changes
    // little from one row to the next, so an insertion sort keeps it in
    // nearly linear time.
    std::vector<Edge*> active;
    std::size_t next = 0;
    int y = edges.front().Top();
    while (next < edges.size() || !active.empty()) {
        if (active.empty())
            y = std::max(y, edges[next].Top());
        for (; next < edges.size() && edges[next].Top() <= y; ++next) {
            edges[next].StartAt(y);
            active.push_back(&edges[next]);
        }
        for (std::size_t k = 1; k < active.size(); ++k) {
            Edge* const e = active[k];
            const int x = e->Pixel();
            std::size_t j = k;
            for (; j > 0 && active[j - 1]->Pixel() > x; --j)
                active[j] = active[j - 1];
            active[j] = e;
        }
        out.BeginBand();
        int winding = 0, start = 0;
        for (std::size_t k = 0; k < active.size();) {
            const int x = active[k]->Pixel();
            const bool wasInside = winding != 0;
            for (; k < active.size() && active[k]->Pixel() == x; ++k)
                winding += active[k]->winding;
            if (!wasInside && winding != 0)
                start = x;
            else if (wasInside && winding == 0)
                out.AddSpan(start, x);
        }
        for (Edge* e : active)
            e->NextRow();
        out.EndBand(y, y + 1);
        ++y;
        std::erase_if(active, [y](const Edge* e) { return e->Bottom() <= y; });
    }
    return result;
}

// Whether pixel column k (counted from the rectangle's left edge) of a row at
// doubled vertical offset t (< 0) from the corner ellipse's centre lies inside
// that ellipse, or right of its centre. All in doubled coordinates, exact.
bool InsideCorner(std::int64_t k, std::int64_t t, std::int64_t ew, std::int64_t eh)
{
    const std::int64_t u = 2 * k + 1 - ew;
    if (u >= 0)
        return true;
    using Wide = __int128;
    return Wide(u) * u * eh * eh + Wide(t) * t * ew * ew <= Wide(ew) * ew * eh * eh;
}

} // namespace

Region Region::FromRects(std::span<const Rect> rects)
{
    std::vector<Rect> live;
    live.reserve(rects.size());
    std::vector<int> edgesY;
    edgesY.reserve(2 * rects.size());
    for (const Rect& r : rects) {
        if (r.IsEmpty())
            continue;
        live.push_back(r);
        edgesY.push_back(r.top);
        edgesY.push_back(r.bottom);
    }
    Region result;
    if (live.empty())
        return result;
    std::sort(live.begin(), live.end(), [](const Rect& a, const Rect& b) { return a.top < b.top; });
    std::sort(edgesY.begin(), edgesY.end());
    edgesY.erase(std::unique(edgesY.begin(), edgesY.end()), edgesY.end());

    // Between two successive horizontal edges the set of rectangles crossing
    // the rows is fixed: their x-extents, sorted and merged, are the band.
    BandWriter out(result);
    std::vector<std::pair<int, Span>> current; // (bottom, x-extent) of the rectangles crossing the band
    std::vector<Span> row;
    std::size_t next = 0;
    for (std::size_t e = 0; e + 1 < edgesY.size(); ++e) {
        const int top = edgesY[e], bottom = edgesY[e + 1];
        std::erase_if(current, [top](const std::pair<int, Span>& c) { return c.first <= top; });
        for (; next < live.size() && live[next].top <= top; ++next)
            current.push_back({live[next].bottom, {live[next].left, live[next].right}});
        if (current.empty())
            continue;
        row.clear();
        for (const auto& c : current)
            row.push_back(c.second);
        std::sort(row.begin(), row.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
        out.BeginBand();
        Span merged = row.front();
        for (std::size_t k = 1; k < row.size(); ++k) {
            if (row[k].left <= merged.right) {
                merged.right = std::max(merged.right, row[k].right);
            } else {
                out.AddSpan(merged.left, merged.right);
                merged = row[k];
            }
        }
        out.AddSpan(merged.left, merged.right);
        out.EndBand(top, bottom);
    }
    return result;
}

Region Region::FromPolygon(std::span<const Point> points)
{
    std::vector<Edge> edges;
    AddEdges(points, edges);
    return ScanEdges(edges);
}

Region Region::FromPolyPolygon(std::span<const std::vector<Point>> polygons)
{
    std::vector<Edge> edges;
    for (const std::vector<Point>& polygon : polygons)
        AddEdges(polygon, edges);
    return ScanEdges(edges);
}

Region Region::FromRoundRect(int x1, int y1, int x2, int y2, int ew, int eh)
{
    if (x2 <= x1 || y2 <= y1)
        return {};
    const int width = x2 - x1, height = y2 - y1;
    ew = std::clamp(ew, 0, width);
    eh = std::clamp(eh, 0, height);
    if (ew == 0 || eh == 0)
        return Region(Rect{x1, y1, x2, y2});

    // Row i's span is [x1 + k, x2 - k): the shape is symmetric about both
    // axes, so k depends only on the row's distance m from the nearer edge.
    // Rows whose centre lies beyond the corner ellipses' centres are whole.
    Region result;
    BandWriter out(result);
    for (int i = 0; i < height; ++i) {
        const std::int64_t m = std::min(i, height - 1 - i);
        const std::int64_t t = 2 * m + 1 - eh; // doubled offset from the ellipses' centre row
        int k = 0;
        if (t < 0) {
            // |u| <= ew * sqrt(1 - t^2/eh^2), u = 2k + 1 - ew: a guess from
            // floating point, settled by the exact test.
            const double reach =
                double(ew) * std::sqrt(1.0 - double(t) * double(t) / (double(eh) * double(eh)));
            k = std::max(0, int(std::floor((double(ew) - 1.0 - reach) / 2.0)));
            while (k > 0 && InsideCorner(k - 1, t, ew, eh))
                --k;
            while (!InsideCorner(k, t, ew, eh))
                ++k;
        }
        if (x1 + k < x2 - k) {
            out.BeginBand();
            out.AddSpan(x1 + k, x2 - k);
            out.EndBand(y1 + i, y1 + i + 1);
        }
    }
    return result;
}

} // namespace vantro
