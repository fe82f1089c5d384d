// The one clock format: a count of seconds as hours, minutes and seconds.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// " 0: 1: 5" for 65: each field in signed-place form, no leading zeros. A negative count (only
// the start-up value) divides toward zero: -1 gives " 0: 0:-1".
std::string BuildClockText(std::int16_t seconds);

} // namespace core
