// Decimal reading through the C library, for a standard library whose from_chars reads no
// floating point (libc++ before 20, as Emscripten ships it). strtod reads the locale's decimal
// point, which the window toolkit takes from the environment: the point is put in its place.
#include "decimal.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace core {

std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    const char* point = std::localeconv()->decimal_point;
    std::string text;
    for (const char* c = first; c != last; ++c) {
        if (*c == '.')
            text += point;
        else
            text += *c;
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    // Positions in the text back in the caller's: each point took strlen(point) characters.
    std::size_t consumed = static_cast<std::size_t>(end - text.c_str());
    const std::size_t pointLength = std::strlen(point);
    const char* stop = first;
    while (consumed > 0 && stop != last) {
        consumed -= *stop == '.' ? pointLength : 1;
        ++stop;
    }
    if (stop == first)
        return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (read == 0 || std::isinf(read)))
        return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

} // namespace core
