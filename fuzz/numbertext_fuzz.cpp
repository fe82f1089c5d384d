// libFuzzer target: reading numbers from any text, and writing them so that they read back.
//
// For every input the fuzzer checks, aborting on the first that fails:
//  - Reading never yields NaN or infinity. For plain ASCII text the reading agrees with strtod
//    on the text with its blanks trimmed: what it reads, strtod reads whole and to the same value;
//    what strtod reads whole to a finite value from decimal characters alone, it reads too.
//  - For the value read, and for the input's first 8 bytes taken as a double when finite:
//    the plain text is plain decimal; it reads back as a number, and that number's plain text is
//    the same text (text -> number -> text -> number is stable after one step); the number read
//    back equals the value exactly when its shortest round-trip form has at most 15 significant
//    digits, and otherwise lies within one unit in the 15th significant digit of it. The
//    signed-place text reads back to the same number as the plain text.
//  - The 16-bit whole number of the value is the nearest one, halves to even, exactly when that
//    fits in 16 bits.
#include "numbertext.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "numbertext_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

std::string exact(double x) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

int significantDigits(double x) {
    char buf[64];
    const std::string_view shortest(
        buf, static_cast<std::size_t>(
                 std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific).ptr - buf));
    int digits = 0;
    for (const char c : shortest.substr(0, shortest.find('e')))
        digits += c >= '0' && c <= '9';
    return digits;
}

void checkWritten(double x) {
    const std::string text = core::plainNumberText(x);
    if (text.find_first_not_of("0123456789-.E+") != std::string::npos || text == "-0")
        fail("not a plain decimal text", exact(x) + " -> " + text);
    const auto back = core::numberFromText(text);
    if (!back)
        fail("the written text does not read back", exact(x) + " -> " + text);
    if (core::plainNumberText(*back) != text)
        fail("the text changes on a second round",
             exact(x) + " -> " + text + " -> " + core::plainNumberText(*back));
    if (significantDigits(x) <= 15 ? *back != x : !(std::abs(*back - x) <= 1e-14 * std::abs(x)))
        fail("the text reads back to another value",
             exact(x) + " -> " + text + " -> " + exact(*back));
    if (core::numberFromText(core::signedPlaceNumberText(x)) != back)
        fail("the signed-place text reads differently", core::signedPlaceNumberText(x));
}

void checkWhole(double x) {
    const auto whole = core::wholeNumber16(x);
    const double nearest = std::nearbyint(x);
    const bool fits = nearest >= INT16_MIN && nearest <= INT16_MAX;
    if (whole.has_value() != fits || (whole && *whole != nearest))
        fail("the 16-bit whole number is wrong", exact(x));
}

// Only ASCII blanks, line breaks among them, and the decimal grammar's characters take part in
// the comparison.
void compareWithStrtod(const std::string& text, const std::optional<double>& read) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\0')
            return;
    constexpr const char* Blanks = " \t\r\n";
    const auto first = text.find_first_not_of(Blanks);
    const std::string trimmed = first == std::string::npos
                                    ? ""
                                    : text.substr(first, text.find_last_not_of(Blanks) - first + 1);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    const bool whole = !trimmed.empty() && end == trimmed.c_str() + trimmed.size();
    if (read && (!whole || value != *read))
        fail("read a number strtod reads otherwise", "\"" + text + "\" -> " + exact(*read));
    const bool decimal = trimmed.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (!read && whole && decimal && std::isfinite(value))
        fail("refused a number strtod reads", "\"" + text + "\" -> " + exact(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto read = core::numberFromText(text);
    if (read && !std::isfinite(*read))
        fail("read a number that is not finite", "\"" + text + "\"");
    compareWithStrtod(text, read);
    if (read) {
        checkWritten(*read);
        checkWhole(*read);
    }
    if (size >= sizeof(double)) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        if (std::isfinite(bits)) {
            checkWritten(bits);
            checkWhole(bits);
        }
    }
    return 0;
}
