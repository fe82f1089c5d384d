// The clock text.
#include "clock.h"

#include "numbertext.h"

namespace core {

// Division cuts toward zero, so the largest count, 32767, gives " 9: 6: 7".
std::string BuildClockText(std::int16_t seconds) {
    const int s = seconds;
    return signedPlaceNumberText(s / 3600) + ":" + signedPlaceNumberText(s / 60 % 60) + ":" +
           signedPlaceNumberText(s % 60);
}

} // namespace core
