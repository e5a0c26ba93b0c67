// Fills: one colour, or a pattern brush.
#include "raster/RasterOps.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// The first `filled` bytes of row repeat with that period; doubling copies
// carry them to `total` bytes in a few large moves.
void RepeatBytes(std::uint8_t* row, std::size_t filled, std::size_t total)
{
    while (filled < total) {
        const std::size_t n = std::min(filled, total - filled);
        std::memcpy(row + filled, row, n);
        filled += n;
    }
}

int FloorMod(int a, int m)
{
    const int r = a % m;
    return r < 0 ? r + m : r;
}

} // namespace

void FillRect(Bitmap& dst, const Rect& r, Color c)
{
    const Rect area = r.Intersect(dst.Bounds());
    if (area.IsEmpty())
        return;
    const std::size_t bytes = std::size_t(kBpp) * std::size_t(area.Width());
    std::uint8_t* first = dst.Row(area.top) + kBpp * area.left;
    first[0] = BlueOf(c);
    first[1] = GreenOf(c);
    first[2] = RedOf(c);
    RepeatBytes(first, kBpp, bytes);
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(dst.Row(y) + kBpp * area.left, first, bytes);
}

void FillPattern(Bitmap& dst, const Rect& r, const Bitmap& pattern, int originX, int originY)
{
    assert(&dst != &pattern && "FillPattern: a bitmap cannot be its own pattern");
    const Rect area = r.Intersect(dst.Bounds());
    if (area.IsEmpty() || pattern.IsEmpty())
        return;
    const int pw = pattern.Width(), ph = pattern.Height();
    const std::size_t bytes = std::size_t(kBpp) * std::size_t(area.Width());
    // Lay out the first pattern-height of rows from the pattern itself; every
    // later row equals the one a pattern height above it.
    const int firstRows = std::min(ph, area.Height());
    for (int y = area.top; y < area.top + firstRows; ++y) {
        const std::uint8_t* tile = pattern.Row(FloorMod(y - originY, ph));
        std::uint8_t* row = dst.Row(y) + kBpp * area.left;
        // One period: the pattern row from the area's starting column to its
        // end, then from its start back round to that column.
        const int startX = FloorMod(area.left - originX, pw);
        const std::size_t head = std::min(bytes, std::size_t(kBpp) * std::size_t(pw - startX));
        std::memcpy(row, tile + kBpp * startX, head);
        const std::size_t period = std::min(bytes, std::size_t(kBpp) * std::size_t(pw));
        std::memcpy(row + head, tile, period - head);
        RepeatBytes(row, period, bytes);
    }
    for (int y = area.top + firstRows; y < area.bottom; ++y)
        std::memcpy(dst.Row(y) + kBpp * area.left, dst.Row(y - ph) + kBpp * area.left, bytes);
}

} // namespace vantro
