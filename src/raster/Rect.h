/*
 * Integer point and half-open rectangle types that the raster code clips and offsets with.
 */
#pragma once

#include <algorithm>

namespace vantro {

struct Point
{
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Half-open rectangle: right and bottom are excluded. An empty or inverted
// rectangle covers nothing.
struct Rect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Width and Height are negative for an inverted rectangle, so callers check IsEmpty before
    // using them as sizes.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }

    constexpr Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Disjoint rectangles give an inverted result that IsEmpty reports as empty: {0,0,4,4} with
    // {6,0,9,4} gives left 6, right 4.
    constexpr Rect Intersect(const Rect& o) const
    {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    }

    static constexpr Rect FromSize(int width, int height) { return {0, 0, width, height}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace vantro
