// Decimal reading by the standard library's own floating-point from_chars.
#include "decimal.h"

namespace core {

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

} // namespace core
