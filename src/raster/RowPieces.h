#pragma once

// Inline moves of the short pieces of a finely cut row: a call of memcpy or
// memset for each 5-pixel bar would cost more than the bytes it moves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantro {

template <int N> inline void Move(std::uint8_t* d, const std::uint8_t* s)
{
    std::uint8_t word[N];
    std::memcpy(word, s, N);
    std::memcpy(d, word, N);
}

// Two moves of N bytes from both ends of a piece of n bytes, N <= n <= 2N:
// both are read before either is written, so they may overlap.
template <int N> inline void MoveEnds(std::uint8_t* d, const std::uint8_t* s, std::size_t n)
{
    std::uint8_t head[N], tail[N];
    std::memcpy(head, s, N);
    std::memcpy(tail, s + n - N, N);
    std::memcpy(d, head, N);
    std::memcpy(d + n - N, tail, N);
}

// Copies exactly n bytes, a whole number of pixels, between places that do
// not overlap; up to 64 bytes in at most four words, up to 256 in 32-byte
// words, the last one ending at the piece's end.
inline void CopyPiece(std::uint8_t* d, const std::uint8_t* s, std::size_t n)
{
    if (n > 256) {
        std::memcpy(d, s, n);
    } else if (n > 64) {
        for (std::size_t i = 0; i + 32 < n; i += 32)
            Move<32>(d + i, s + i);
        Move<32>(d + n - 32, s + n - 32);
    } else if (n > 32) {
        MoveEnds<32>(d, s, n);
    } else if (n >= 16) {
        MoveEnds<16>(d, s, n);
    } else if (n >= 8) {
        MoveEnds<8>(d, s, n);
    } else if (n >= 4) {
        MoveEnds<4>(d, s, n);
    } else if (n == 3) {
        MoveEnds<2>(d, s, n);
    }
}

// Sets n bytes (a whole number of pixels) to `value`, 0 or 0xFF.
inline void FillPiece(std::uint8_t* d, std::uint8_t value, std::size_t n)
{
    static constexpr std::array<std::uint8_t, 64> kZeros{};
    static constexpr auto kOnes = [] {
        std::array<std::uint8_t, 64> ones{};
        ones.fill(0xFF);
        return ones;
    }();
    if (n > 64)
        std::memset(d, value, n);
    else
        CopyPiece(d, value ? kOnes.data() : kZeros.data(), n);
}

} // namespace vantro
