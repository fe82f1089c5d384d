// Colours as the window stores them: 32-bit 0x00BBGGRR values.
#pragma once

#include <cstdint>

namespace core {

using Colour = std::uint32_t;

// An empty board cell is exactly this grey; the indicator starts with it too.
inline constexpr Colour EmptyColour = 0x00C0C0C0;

inline constexpr Colour Red = 0x000000FF;
inline constexpr Colour Blue = 0x00FF0000;
inline constexpr Colour Yellow = 0x0000FFFF;
inline constexpr Colour Green = 0x0000C000;

// Marks the answer cells of the two diagonals before the first set-up.
inline constexpr Colour LightGreen = 0x00C0FFC0;

} // namespace core
