#pragma once

#include <cstdint>

namespace vantro {

// Widens count 24-bit pixels (B, G, R bytes) to 32-bit ones (B, G, R, 0xFF
// bytes: an opaque 0xAARRGGBB word, the layout of a window's backing store).
// Uses byte shuffles where the processor has them.
void WidenPixels(const std::uint8_t* bgr, std::uint32_t* bgra, int count);

} // namespace vantro
