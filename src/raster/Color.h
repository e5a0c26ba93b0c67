#pragma once

#include <cstdint>

namespace vantro {

// A colour in the stored layout of the settings file: red in the low byte,
// then green, then blue (0x00BBGGRR).
using Color = std::uint32_t;

constexpr std::uint8_t RedOf(Color c) { return c & 0xFF; }
constexpr std::uint8_t GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr std::uint8_t BlueOf(Color c) { return (c >> 16) & 0xFF; }
constexpr Color MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}

constexpr Color kBlack = 0x000000;
constexpr Color kWhite = 0xFFFFFF;

} // namespace vantro
