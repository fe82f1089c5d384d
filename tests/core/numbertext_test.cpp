// Number texts: what the controls show and how the player's typing is read.
#include "numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Pins down both directions of number handling: doubles written as text for the controls, and
// typed text read back as a double or refused. A last step, wholeNumber16, narrows a double to 16
// bits. Most tests walk a table of cases and print the failing input; some join writer and reader
// to show that a written text reads back.
struct Written {
    double value;
    const char* plain;
};

// The writer keeps 15 significant digits, so 0.1 + 0.2, which is slightly above 0.3 as a double,
// comes out as 0.3. Exponent form begins at 1E+15 for large numbers and shows by 1E-06 for small
// ones, with at least two exponent digits. Negative zero loses its sign.
TEST(PlainNumberText, WritesWholeNumbersFractionsAndMagnitudes) {
    const Written cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {10, "10"},
        {-1, "-1"},
        {3.5, "3.5"},
        {2.1 + 1, "3.1"},
        {99.5 + 1, "100.5"},
        {0.1 + 0.2, "0.3"},
        {-0.25, "-0.25"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {-2.5e20, "-2.5E+20"},
        {0.00001, "0.00001"},
        {0.000001, "1E-06"},
        {1e-300, "1E-300"},
        {32767, "32767"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::plainNumberText(c.value), c.plain) << c.value;
}

// The blank takes the place of the minus sign. Negative zero gets the blank too, since it is not
// below zero.
TEST(SignedPlaceNumberText, PutsABlankBeforeNumbersThatAreNotNegative) {
    EXPECT_EQ(core::signedPlaceNumberText(5), " 5");
    EXPECT_EQ(core::signedPlaceNumberText(0), " 0");
    EXPECT_EQ(core::signedPlaceNumberText(-0.0), " 0");
    EXPECT_EQ(core::signedPlaceNumberText(-1), "-1");
    EXPECT_EQ(core::signedPlaceNumberText(12.5), " 12.5");
}

// Rounded to 15 digits the largest double would end in 232, which is beyond the range and could
// not be read back. The text must therefore end in 231.
TEST(PlainNumberText, TheLargestNumbersStayReadable) {
    const double largest = std::numeric_limits<double>::max();
    for (double x : {largest, -largest, std::nextafter(largest, 0.0)}) {
        const std::string text = core::plainNumberText(x);
        const auto back = core::numberFromText(text);
        ASSERT_TRUE(back) << text;
        // Compared as a ratio because digits beyond the fifteenth are lost; for the largest double
        // the loss is about 3 parts in 1e15, inside the tolerance.
        EXPECT_NEAR(*back / x, 1.0, 1e-14) << text;
    }
    EXPECT_EQ(core::plainNumberText(largest), "1.79769313486231E+308");
}

// Exact equality holds here because a decimal of up to 15 significant digits survives the trip
// through a double.
TEST(PlainNumberText, ReadsBackToTheSameValueWhereFifteenDigitsSuffice) {
    for (double x : {1.5, 3.1, 100.5, -7.25, 0.001, 12345.678, 9.87654321e-7, 4.2e100})
        EXPECT_EQ(core::numberFromText(core::plainNumberText(x)), x) << x;
}

// An empty value means that the text is refused, which differs from a text read as 0.
struct Read {
    const char* text;
    std::optional<double> value;
};

TEST(NumberFromText, ReadsDecimalFormsAndRejectsEverythingElse) {
    // Blanks, tabs and line breaks are skipped around a number but not inside it. A value too
    // large is refused, while one too small, such as 1e-400, becomes 0. Some literals are split
    // because a \x escape takes in every hex digit after it: unsplit, the 3 after \xA1 would join
    // the escape.
    const Read cases[] = {
        {"3", 3},
        {"03", 3},
        {"3.0", 3},
        {"3.", 3},
        {".5", 0.5},
        {"-7", -7},
        {"+4", 4},
        {"2.5e1", 25},
        {"1E-2", 0.01},
        {"  12\t", 12},
        {"\t12", 12}, // a tab typed before the number
        {"\u3000"
         "5\u3000",
         5},
        {"3\n", 3}, // pasted with its line break
        {"\r\n 3\r\n", 3},
        {"\u00A0"
         "3",
         3}, // no-break space
        {"\t\u00A0\u3000"
         "8\u00A0\n",
         8},
        {"1\n2", std::nullopt},
        {"\u00A0", std::nullopt},
        {"\xC2", std::nullopt}, // cut-off no-break space
        {"\xC2\xA1"
         "3",
         std::nullopt},                     // another Latin-1 character
        {"\uFF11\uFF10", 10},               // full-width 10
        {"\uFF0D\uFF13\uFF0E\uFF15", -3.5}, // full-width -3.5
        {"\u22122", -2},                    // minus sign
        {"1e-400", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"3a", std::nullopt},
        {"1 2", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"0x10", std::nullopt},
        {"1,5", std::nullopt},
        {"1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"\u4E09", std::nullopt},   // a kanji numeral is not read
        {"\xEF\xBC", std::nullopt}, // cut-off UTF-8
        {"\xFF", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::numberFromText(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberFromText, ReadsAVeryLongNumber) {
    // So many nines after the point lie closer to 1 than to the next double below it.
    const std::string digits(5000, '9');
    const auto value = core::numberFromText("0." + digits);
    ASSERT_TRUE(value);
    EXPECT_DOUBLE_EQ(*value, 1.0);
    EXPECT_EQ(core::numberFromText(digits), std::nullopt); // beyond a double's range
    // The 1 stands in decimal place 401, far below the smallest double, so the value is 0.
    EXPECT_EQ(core::numberFromText("0." + std::string(400, '0') + "1"), 0.0);
    // The whole text must be a number; a long valid start does not make up for the x.
    EXPECT_EQ(core::numberFromText(std::string(100000, '1') + "x"), std::nullopt);
}

TEST(WholeNumber16, RoundsHalvesToEvenAndRefusesWhatDoesNotFit) {
    const struct {
        double x;
        std::optional<std::int16_t> whole;
    } cases[] = {
        {3, 3},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {2.5001, 3},
        {32767, 32767},
        {32767.4, 32767},
        {32767.5, std::nullopt},
        {-32768, -32768},
        {-32768.5, -32768},
        {-32769, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::wholeNumber16(c.x), c.whole) << c.x;
}

} // namespace
