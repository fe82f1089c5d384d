// Conversions between numbers and the texts the controls show or the player types.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Decimal digits with a minus sign when negative and a point for a fraction: 0 → "0",
// 3.5 → "3.5". Fractions use the shortest form of at most 15 significant digits that reads back
// to the value; very large or small magnitudes use exponent form ("1E+15").
std::string plainNumberText(double x);

// As plainNumberText, with one leading ASCII blank for a number that is not negative: 5 → " 5".
std::string signedPlaceNumberText(double x);

// Reads a decimal number: an optional sign, digits with an optional point, an optional exponent,
// and blanks around it (space, tab, line breaks, no-break and ideographic space). Full-width
// digits, signs and point, as a Japanese input method types them, read like their ASCII forms.
// Anything else, or a number too large for a double, is not a number.
std::optional<double> numberFromText(std::string_view text);

// The whole number nearest to x, halves to even, if it fits in 16 signed bits.
std::optional<std::int16_t> wholeNumber16(double x);

} // namespace core
