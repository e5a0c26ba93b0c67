#pragma once

#include <cstdint>

namespace vantro {

// Widens count 24-bit pixels (B, G, R bytes) to 32-bit ones (B, G, R, 0xFF
// bytes: an opaque 0xAARRGGBB word, the layout of a window's backing store).
// Uses the widest byte shuffles the processor has.
void WidenPixels(const std::uint8_t* bgr, std::uint32_t* bgra, int count);

// The ways WidenPixels can go, widest first; each gives the same words.
enum class WidenPath { Avx2, Ssse3, Plain };

// Whether this processor can take path.
bool CanWidenBy(WidenPath path);

// WidenPixels by path and the narrower ones for what it leaves; path must be
// one this processor can take.
void WidenPixelsBy(WidenPath path, const std::uint8_t* bgr, std::uint32_t* bgra, int count);

} // namespace vantro
