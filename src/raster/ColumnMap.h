#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vantro {

// Which source column each destination column of a stretch copy reads, made
// once per copy and used for every row of it. Every row reads the same
// columns, so the per-row work is only moving bytes: a plain memcpy when the
// columns follow one another, else a byte shuffle per five pixels where the
// processor has one, else a pixel-by-pixel gather.
class ColumnMap
{
public:
    // sourceColumns[i] is the source column read by destination column i; it
    // must be monotonic. Source columns are counted from originX of the row
    // passed to CopyRun.
    ColumnMap(std::span<const int> sourceColumns, int originX);

    // Writes destination columns [from, to) of one row: dstRow points at
    // destination column 0 of the map, srcRow at source column originX. The
    // source row must be readable for 16 bytes past its last pixel read
    // (Bitmap's slack).
    void CopyRun(std::uint8_t* dstRow, const std::uint8_t* srcRow, int from, int to) const;

    // Five pixels are 15 bytes: one 16-byte shuffle.
    static constexpr int kChunkPixels = 5;

    // How one chunk of five destination columns is made from the source
    // bytes at window: by one shuffle of 16 bytes, by two (32 bytes, for
    // shrinking up to about half), or pixel by pixel (none) when they lie
    // further apart.
    struct Chunk
    {
        std::array<std::uint8_t, 16> first, second; // byte picks; 0x80 gives 0
        int window = 0;
        int shuffles = 0;
    };

private:
    std::vector<int> offsets_;  // byte offset in the source row, per destination column
    bool plain_ = false;        // consecutive source columns
    std::vector<Chunk> chunks_; // empty when the processor has no byte shuffle
    bool singles_ = false;      // every chunk takes one shuffle
};

} // namespace vantro
