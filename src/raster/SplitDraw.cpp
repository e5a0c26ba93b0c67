// The frame of a reveal in one pass over the screen: the new picture inside
// the style's region, the old frame everywhere else. Drawing the old frame
// whole and then the picture over it writes most pixels twice; here each is
// written once, from whichever source it takes.
#include "raster/RasterOps.h"

#include "raster/BandMasks.h"
#include "raster/RowPieces.h"

#include <cstdint>
#include <cstring>

namespace vantro {

namespace {

constexpr int kBpp = Bitmap::kBytesPerPixel;

// One row: outside's pixels up to each span, inside's over it.
void WalkRow(std::uint8_t* d, const std::uint8_t* o, const std::uint8_t* p,
             std::span<const Region::Span> spans, int width)
{
    int x = 0;
    for (const Region::Span& s : spans) {
        CopyPiece(d + kBpp * x, o + kBpp * x, std::size_t(kBpp * (s.left - x)));
        CopyPiece(d + kBpp * s.left, p + kBpp * s.left, std::size_t(kBpp * (s.right - s.left)));
        x = s.right;
    }
    CopyPiece(d + kBpp * x, o + kBpp * x, std::size_t(kBpp * (width - x)));
}

} // namespace

void DrawSplitByRegion(Bitmap& dst, const Region& clip, const Bitmap& inside, const Bitmap& outside)
{
    if (!DistinctOfOneSize(dst, inside, outside)) {
        Draw(dst, 0, 0, outside);
        DrawThroughRegion(dst, clip, 0, 0, inside);
        return;
    }
    if (dst.IsEmpty())
        return;
    Region clipped;
    const Region* area = &clip;
    if (const Rect b = clip.Bounds(); !(b.Intersect(dst.Bounds()) == b)) {
        clipped = clip.Intersect(Region(dst.Bounds()));
        area = &clipped;
    }

    const int width = dst.Width(), pitch = dst.Pitch();
    // Rows that no band reaches are the old frame: one copy for each run of
    // them (the three bitmaps share a pitch).
    const auto outsideRows = [&](int from, int to) {
        if (from < to)
            std::memcpy(dst.Row(from), outside.Row(from), std::size_t(to - from) * std::size_t(pitch));
    };
    BandMasks masks(width);
    int y = 0;
    for (const Region::Band& band : area->Bands()) {
        outsideRows(y, band.top);
        const std::span<const Region::Span> spans = area->Spans(band);
        if (FinelyCut(spans.size(), width)) {
            const std::uint8_t* mask = masks.For(spans);
            for (int row = band.top; row < band.bottom; ++row)
                BlendRow(dst.Row(row), outside.Row(row), inside.Row(row), mask, kBpp * width);
        } else {
            for (int row = band.top; row < band.bottom; ++row)
                WalkRow(dst.Row(row), outside.Row(row), inside.Row(row), spans, width);
        }
        y = band.bottom;
    }
    outsideRows(y, dst.Height());
}

} // namespace vantro
