// Reading a decimal number as the C locale writes it, whatever locale the program runs in.
#pragma once

#include <charconv>

namespace core {

// As std::from_chars for a double in its general format: the longest decimal number at first,
// read to the nearest double; result_out_of_range, with value untouched, where it is too large or
// too small to be other than infinite or zero.
std::from_chars_result readDecimal(const char* first, const char* last, double& value);

} // namespace core
