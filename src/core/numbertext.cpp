// Number texts, written and read independently of the C locale.
#include "numbertext.h"

#include "decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace core {

namespace {

struct Decimal {
    bool negative = false;
    std::string digits; // significant digits, no leading or trailing zeros
    int exponent = 0;   // decimal exponent of the first digit
};

// The shortest scientific form of at most 15 significant digits that reads back to x, or the
// 15-digit form when none does. x is finite and not zero.
Decimal shortestDecimal(double x) {
    char buf[64];
    std::to_chars_result written{};
    std::from_chars_result read{};
    for (int precision = 0; precision < 15; ++precision) {
        written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision);
        double back = 0;
        read = readDecimal(buf, written.ptr, back);
        if (back == x)
            break;
    }
    std::string_view text(buf, static_cast<std::size_t>(written.ptr - buf));
    auto e = text.find('e');
    if (read.ec == std::errc::result_out_of_range) {
        // Rounded to 15 digits, the largest doubles would read back as too large to be a number:
        // cut the exact form to 15 digits instead (the point and 14 digits after it).
        written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 16);
        text = std::string_view(buf, static_cast<std::size_t>(written.ptr - buf));
        e = text.find('e');
        const auto cut = text.find('.') + 15;
        std::copy(text.begin() + static_cast<std::ptrdiff_t>(e), text.end(),
                  buf + static_cast<std::ptrdiff_t>(cut));
        text = std::string_view(buf, cut + (text.size() - e));
        e = cut;
    }

    Decimal d;
    for (const char c : text.substr(0, e)) {
        if (c == '-')
            d.negative = true;
        else if (c != '.')
            d.digits += c;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const std::string_view exp = text.substr(e + 1);
    std::from_chars(exp.data() + (exp.front() == '+' ? 1 : 0), exp.data() + exp.size(), d.exponent);
    return d;
}

// Maps the full-width forms an input method types to ASCII; ideographic and no-break spaces
// become blanks. Returns false for any other character outside ASCII.
bool toAscii(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            continue;
        }
        if (byte == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            out += ' '; // U+00A0, which a number pasted from a web page or a document brings
            ++i;
            continue;
        }
        if (i + 2 >= text.size())
            return false;
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const auto b2 = static_cast<unsigned char>(text[i + 2]);
        i += 2;
        if (byte == 0xE3 && b1 == 0x80 && b2 == 0x80) // U+3000 ideographic space
            out += ' ';
        else if (byte == 0xE2 && b1 == 0x88 && b2 == 0x92) // U+2212 minus sign
            out += '-';
        else if (byte == 0xEF && b1 == 0xBC && b2 >= 0x90 && b2 <= 0x99) // U+FF10..FF19 digits
            out += static_cast<char>('0' + (b2 - 0x90));
        else if (byte == 0xEF && b1 == 0xBC && b2 == 0x8B) // U+FF0B plus
            out += '+';
        else if (byte == 0xEF && b1 == 0xBC && b2 == 0x8D) // U+FF0D hyphen-minus
            out += '-';
        else if (byte == 0xEF && b1 == 0xBC && b2 == 0x8E) // U+FF0E full stop
            out += '.';
        else if ((byte == 0xEF && b1 == 0xBC && b2 == 0xA5) ||
                 (byte == 0xEF && b1 == 0xBD && b2 == 0x85)) // U+FF25, U+FF45: E, e
            out += 'e';
        else
            return false;
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string plainNumberText(double x) {
    if (x == 0)
        return "0"; // never "-0"
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-Infinity" : "Infinity";

    const Decimal d = shortestDecimal(x);
    const int n = static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    if (d.exponent >= 15 || d.exponent < -5) {
        out += d.digits.front();
        if (n > 1)
            out.append(".").append(d.digits, 1);
        out += d.exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(d.exponent);
        if (magnitude < 10)
            out += '0';
        out += std::to_string(magnitude);
    } else if (d.exponent >= 0) {
        const int whole = d.exponent + 1;
        out += d.digits.substr(0, static_cast<std::size_t>(std::min(whole, n)));
        out.append(static_cast<std::size_t>(std::max(whole - n, 0)), '0');
        if (n > whole)
            out.append(".").append(d.digits, static_cast<std::size_t>(whole));
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    }
    return out;
}

std::string signedPlaceNumberText(double x) {
    std::string out(x < 0 ? 0 : 1, ' ');
    return out += plainNumberText(x);
}

std::optional<double> numberFromText(std::string_view text) {
    std::string s;
    if (!toAscii(text, s))
        return std::nullopt;
    // A pasted number often brings a line break along.
    constexpr const char* Blanks = " \t\r\n";
    const auto first = s.find_first_not_of(Blanks);
    if (first == std::string::npos)
        return std::nullopt;
    s = s.substr(first, s.find_last_not_of(Blanks) - first + 1);

    // Check the grammar here: the reading alone would also take "inf", "nan" and hex forms.
    std::size_t pos = 0;
    const bool negative = s[pos] == '-';
    if (s[pos] == '+' || s[pos] == '-')
        ++pos;
    const std::size_t mantissa = pos;
    std::size_t intEnd = pos;
    while (intEnd < s.size() && isDigit(s[intEnd]))
        ++intEnd;
    std::size_t fracBegin = intEnd, fracEnd = intEnd;
    if (intEnd < s.size() && s[intEnd] == '.') {
        fracBegin = fracEnd = intEnd + 1;
        while (fracEnd < s.size() && isDigit(s[fracEnd]))
            ++fracEnd;
    }
    if (intEnd == mantissa && fracEnd == fracBegin)
        return std::nullopt;
    pos = fracEnd;
    long exponent = 0;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        const bool expNegative = pos < s.size() && s[pos] == '-';
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
            ++pos;
        if (pos == s.size() || !isDigit(s[pos]))
            return std::nullopt;
        for (; pos < s.size() && isDigit(s[pos]); ++pos)
            exponent = std::min(exponent * 10 + (s[pos] - '0'), 1'000'000'000L);
        if (expNegative)
            exponent = -exponent;
    }
    if (pos != s.size())
        return std::nullopt;

    double value = 0;
    const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
    const auto [end, ec] = readDecimal(begin, s.data() + s.size(), value);
    if (ec == std::errc() && end == s.data() + s.size())
        return value;
    if (ec != std::errc::result_out_of_range)
        return std::nullopt;

    // Out of range: too small reads as zero, too large is not a number.
    const std::string_view whole(s.data() + mantissa, intEnd - mantissa);
    const std::string_view frac(s.data() + fracBegin, fracEnd - fracBegin);
    long magnitude = 0;
    if (const auto lead = whole.find_first_not_of('0'); lead != std::string_view::npos)
        magnitude = static_cast<long>(whole.size() - lead) - 1 + exponent;
    else
        magnitude = -static_cast<long>(frac.find_first_not_of('0')) - 1 + exponent;
    if (magnitude > 0)
        return std::nullopt;
    return negative ? -0.0 : 0.0;
}

std::optional<std::int16_t> wholeNumber16(double x) {
    if (!std::isfinite(x))
        return std::nullopt;
    const double below = std::floor(x);
    const double fraction = x - below;
    double nearest = below + 1;
    if (fraction < 0.5 || (fraction == 0.5 && std::fmod(below, 2) == 0))
        nearest = below;
    if (nearest < INT16_MIN || nearest > INT16_MAX)
        return std::nullopt;
    return static_cast<std::int16_t>(nearest);
}

} // namespace core
