#pragma once

#include "raster/Region.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vantro {

// Regions print as their bands in failure messages.
inline void PrintTo(const Region& region, std::ostream* os)
{
    if (region.IsEmpty())
        *os << "(empty)";
    for (const Region::Band& band : region.Bands()) {
        *os << "[" << band.top << "," << band.bottom << "):";
        for (const Region::Span& span : region.Spans(band))
            *os << " " << span.left << "-" << span.right;
        *os << "; ";
    }
}

// A region as a plain pixel mask over a w x h picture: the brute-force
// reference the builders are checked against.
struct RegionMask
{
    int w = 0;
    int h = 0;
    std::vector<char> pixels;
    bool outside = false; // a pixel of the region lies outside the picture

    RegionMask(int width, int height)
        : w(width), h(height), pixels(std::size_t(width) * std::size_t(height), 0)
    {
    }

    explicit RegionMask(const Region& region, int width, int height) : RegionMask(width, height)
    {
        for (const Region::Band& band : region.Bands())
            for (const Region::Span& span : region.Spans(band))
                for (int y = band.top; y < band.bottom; ++y)
                    for (int x = span.left; x < span.right; ++x)
                        Set(x, y);
    }

    bool At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] != 0; }
    void Set(int x, int y)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            outside = true;
        else
            pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
    }
    // Sets r, clipped to the picture.
    void Fill(const Rect& r)
    {
        const Rect c = r.Intersect(Rect::FromSize(w, h));
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                Set(x, y);
    }
    int Count() const
    {
        int n = 0;
        for (const char p : pixels)
            n += p;
        return n;
    }
    RegionMask Transposed() const
    {
        RegionMask t(h, w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(x, y))
                    t.Set(y, x);
        return t;
    }
    // The columns of row y that are set, as [left, right) runs.
    std::vector<std::pair<int, int>> Row(int y) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < w; ++x) {
            if (!At(x, y))
                continue;
            if (!runs.empty() && runs.back().second == x)
                ++runs.back().second;
            else
                runs.push_back({x, x + 1});
        }
        return runs;
    }
};

// Equal masks, or the first pixel where they differ.
inline testing::AssertionResult SameMask(const RegionMask& actual, const RegionMask& expected)
{
    if (actual.w != expected.w || actual.h != expected.h)
        return testing::AssertionFailure() << "sizes differ";
    if (actual.outside)
        return testing::AssertionFailure() << "the region reaches outside the picture";
    for (int y = 0; y < actual.h; ++y)
        for (int x = 0; x < actual.w; ++x)
            if (actual.At(x, y) != expected.At(x, y))
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << (actual.At(x, y) ? "in" : "out")
                       << ", expected " << (expected.At(x, y) ? "in" : "out");
    return testing::AssertionSuccess();
}

inline testing::AssertionResult SameMask(const Region& actual, const RegionMask& expected)
{
    return SameMask(RegionMask(actual, expected.w, expected.h), expected);
}

// Every pixel of `inner` is in `outer`.
inline testing::AssertionResult Within(const RegionMask& inner, const RegionMask& outer)
{
    for (int y = 0; y < inner.h; ++y)
        for (int x = 0; x < inner.w; ++x)
            if (inner.At(x, y) && !outer.At(x, y))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") was lost";
    return testing::AssertionSuccess();
}

} // namespace vantro
