#pragma once

#include "raster/Rect.h"

#include <span>
#include <vector>

namespace vantro {

// A set of pixels kept as horizontal bands: each band is a run of rows
// [top, bottom) holding sorted x-spans [left, right) that neither overlap nor
// touch; neighbouring bands with equal spans are merged. This normal form makes
// equality a plain comparison and drawing a walk over row runs.
class Region
{
public:
    struct Span
    {
        int left;
        int right;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band
    {
        int top;
        int bottom;
        int firstSpan; // index into Spans()
        int spanCount;
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default; // empty
    explicit Region(const Rect& r);

    // Union of many rectangles, normalised once.
    static Region FromRects(std::span<const Rect> rects);
    // Nonzero winding; degenerate polygons (fewer than three distinct points,
    // zero area) are empty.
    static Region FromPolygon(std::span<const Point> points);
    // Several closed polygons filled together under nonzero winding.
    static Region FromPolyPolygon(std::span<const std::vector<Point>> polygons);
    // Rectangle (x1, y1, x2, y2) with corners cut by quarter ellipses of
    // radii ew/2 and eh/2; ew and eh are clamped to the rectangle's size.
    static Region FromRoundRect(int x1, int y1, int x2, int y2, int ew, int eh);

    Region Union(const Region& o) const;
    Region Intersect(const Region& o) const;
    Region Subtract(const Region& o) const;
    Region Xor(const Region& o) const;

    void Offset(int dx, int dy);

    bool IsEmpty() const { return bands_.empty(); }
    bool Contains(int x, int y) const;
    Rect Bounds() const;

    std::span<const Band> Bands() const { return bands_; }
    std::span<const Span> Spans(const Band& b) const
    {
        return std::span<const Span>(spans_).subspan(std::size_t(b.firstSpan), std::size_t(b.spanCount));
    }

    friend bool operator==(const Region& a, const Region& b);

private:
    friend class RegionBuilder;
    friend class BandWriter;
    std::vector<Band> bands_;
    std::vector<Span> spans_;
};

// Collects the pieces of a region (rectangles, polygons) and unites them in
// one normalising pass: uniting thousands of rectangles one at a time would be
// quadratic.
class RegionBuilder
{
public:
    void AddRect(const Rect& r);
    void AddPolygon(std::span<const Point> points);
    void AddRegion(const Region& r);
    // The union of everything added; the builder is empty again afterwards.
    Region Build();

private:
    std::vector<Rect> rects_;
};

} // namespace vantro
