#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vantro {

// Which source column each destination column of a stretch copy reads, made
// once per copy and used for every row of it. Every row reads the same
// columns, so the per-row work is only moving bytes: a plain memcpy when the
// columns follow one another, else byte permutes or shuffles made for this
// map where the processor has them, else a pixel-by-pixel gather.
class ColumnMap
{
public:
    // How rows are moved when the columns do not follow one another. Fastest
    // takes the best the processor has; the others are there so that every
    // way can be checked on any machine that has it.
    enum class Method {
        Fastest,
        Shuffles, // 16-byte shuffles (SSSE3), else pixels
        Pixels,
    };

    // sourceColumns[i] is the source column read by destination column i; it
    // must be monotonic. Source columns are counted from originX of the row
    // passed to CopyRun.
    ColumnMap(std::span<const int> sourceColumns, int originX, Method method = Method::Fastest);

    // Writes destination columns [from, to) of one row: dstRow points at
    // destination column 0 of the map, srcRow at source column originX. The
    // source row must be readable for 16 bytes past its last pixel read
    // (Bitmap's slack). When nextRow is given, the bytes that the same run
    // will read from it are fetched ahead on the way, without waiting for
    // them: a squeeze reads rows in pieces far apart, which the processor
    // does not foresee by itself (columns that follow one another are left
    // to it).
    void CopyRun(std::uint8_t* dstRow, const std::uint8_t* srcRow, int from, int to,
                 const std::uint8_t* nextRow = nullptr) const;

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

    // Up to 21 destination columns (63 bytes) picked by one permute from the
    // 128 source bytes at window: a squeeze to half in one step, a stronger
    // one in more, smaller blocks.
    static constexpr int kBlockPixels = 21;
    struct alignas(64) Block
    {
        std::array<std::uint8_t, 64> picks; // byte picks in [0, 128)
        int window = 0;
        int first = 0; // destination columns [first, first + count)
        int count = 0;
        std::uint64_t readLow = 0, readHigh = 0; // the bytes of each 64 that are read
    };

private:
    // Whether the processor has whole 64-byte permutes.
    static bool HasPermutes();
    void Prefetch(const std::uint8_t* srcRow, int from, int to) const;

    std::vector<int> offsets_;  // byte offset in the source row, per destination column
    bool plain_ = false;        // consecutive source columns
    std::vector<Block> blocks_; // when the processor has 64-byte permutes
    std::vector<Chunk> chunks_; // else when it has a byte shuffle
    bool singles_ = false;      // every chunk takes one shuffle
};

} // namespace vantro
