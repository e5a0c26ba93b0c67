#pragma once

#include "raster/Region.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantro {

// Whether the rows of a band cut into `spans` spans over a row of `width`
// pixels are drawn through a mask made once for the band instead of span by
// span: when its pieces (spans and the gaps between them) average under 32
// pixels, starting each piece costs more than reading the whole row.
constexpr bool FinelyCut(std::size_t spans, int width)
{
    return spans * 64 > std::size_t(width);
}

// The byte masks of the last few bands drawn: 0xFF on the bytes of the band's
// spans, 0 elsewhere, over a row of `width` pixels. Bars and grids cut their
// rows into a few patterns that come back band after band; a pattern seen
// again costs a comparison of its spans instead of a new mask.
class BandMasks
{
public:
    explicit BandMasks(int width) : width_(width) {}

    // The mask of spans, which lie inside [0, width).
    const std::uint8_t* For(std::span<const Region::Span> spans);

private:
    struct Slot
    {
        std::vector<Region::Span> spans;
        std::vector<std::uint8_t> mask;
    };
    int width_;
    std::array<Slot, 4> slots_;
    std::size_t next_ = 0;
};

// d = o where the mask is 0, p where it is 0xFF; the four rows of `bytes`
// bytes must not overlap.
void BlendRow(std::uint8_t* d, const std::uint8_t* o, const std::uint8_t* p, const std::uint8_t* mask,
              int bytes);

// d takes p's bytes where the mask is 0xFF and keeps its own elsewhere.
void BlendRowInto(std::uint8_t* d, const std::uint8_t* p, const std::uint8_t* mask, int bytes);

} // namespace vantro
