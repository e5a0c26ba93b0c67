#pragma once

// Brute-force references for the raster tests: pixel masks for regions and
// random bitmaps for copies.

#include "raster/Bitmap.h"
#include "raster/Region.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vantro::test {

// A window of pixels [x0, x0 + w) x [y0, y0 + h), one flag per pixel.
struct Mask
{
    int x0, y0, w, h;
    std::vector<char> bits;

    Mask(int left, int top, int width, int height)
        : x0(left), y0(top), w(width), h(height), bits(std::size_t(width * height), 0)
    {
    }

    bool InWindow(int x, int y) const { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h; }
    char& At(int x, int y) { return bits[std::size_t((y - y0) * w + (x - x0))]; }
    char At(int x, int y) const { return bits[std::size_t((y - y0) * w + (x - x0))]; }

    void AddRect(const Rect& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                At(x, y) = 1;
    }

    template <class F> static Mask Combine(const Mask& a, const Mask& b, F keep)
    {
        Mask m(a.x0, a.y0, a.w, a.h);
        for (std::size_t i = 0; i < m.bits.size(); ++i)
            m.bits[i] = keep(a.bits[i] != 0, b.bits[i] != 0) ? 1 : 0;
        return m;
    }
};

// Checks the normal form: bands from the top down with no empty band, spans
// sorted and neither overlapping nor touching, touching bands different,
// spans stored band after band.
inline void ExpectNormalForm(const Region& r)
{
    int nextSpan = 0;
    const Region::Band* previous = nullptr;
    for (const Region::Band& b : r.Bands()) {
        ASSERT_LT(b.top, b.bottom);
        ASSERT_GT(b.spanCount, 0);
        ASSERT_EQ(b.firstSpan, nextSpan);
        nextSpan += b.spanCount;
        const std::span<const Region::Span> spans = r.Spans(b);
        for (std::size_t k = 0; k < spans.size(); ++k) {
            ASSERT_LT(spans[k].left, spans[k].right);
            if (k > 0) {
                ASSERT_LT(spans[k - 1].right, spans[k].left) << "spans overlap or touch";
            }
        }
        if (previous) {
            ASSERT_LE(previous->bottom, b.top);
            if (previous->bottom == b.top) {
                const std::span<const Region::Span> above = r.Spans(*previous);
                ASSERT_FALSE(std::equal(above.begin(), above.end(), spans.begin(), spans.end()))
                    << "equal touching bands not merged at y = " << b.top;
            }
        }
        previous = &b;
    }
}

// The region must hold exactly the pixels of the mask (and nothing outside
// its window); checked both through the spans and through Contains.
inline void ExpectRegionIs(const Region& r, const Mask& expected)
{
    ExpectNormalForm(r);
    Mask got(expected.x0, expected.y0, expected.w, expected.h);
    for (const Region::Band& b : r.Bands())
        for (const Region::Span& s : r.Spans(b))
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = s.left; x < s.right; ++x) {
                    ASSERT_TRUE(expected.InWindow(x, y)) << "pixel outside the window: " << x << "," << y;
                    got.At(x, y) = 1;
                }
    for (int y = expected.y0; y < expected.y0 + expected.h; ++y)
        for (int x = expected.x0; x < expected.x0 + expected.w; ++x) {
            ASSERT_EQ(got.At(x, y), expected.At(x, y)) << "pixel " << x << "," << y;
            ASSERT_EQ(r.Contains(x, y), expected.At(x, y) != 0) << "Contains " << x << "," << y;
        }
}

inline Bitmap RandomBitmap(std::mt19937& rng, int w, int h)
{
    Bitmap b(w, h);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            b.Row(y)[x] = std::uint8_t(byte(rng));
    return b;
}

inline int Uniform(std::mt19937& rng, int lo, int hi) // [lo, hi]
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

} // namespace vantro::test
