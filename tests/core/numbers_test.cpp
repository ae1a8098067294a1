/*
 * Pins down the exact text and values of the number conversions: reading a number from the start
 * of a text, writing one in a digit pattern or with a limit of significant digits, grouping
 * counts, and telling whether a text is one number. Most suites are tables of cases run in a loop,
 * with a trace naming the case that failed. The last test runs a set of conversions twice, before
 * and after a locale with a decimal comma is set, and expects the same text.
 */
#include "core/text/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>
#include <utility>
#include <vector>

namespace cuewright {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfTheText) {
    struct Case {
        std::string text;
        double expected;
    };
    // The two longest cases hold values that fit a double although their digits alone would not: 1
    // with 400 zeros and e-390 is 1e10, and a 1 in the 401st decimal place with e410 is 1e9.
    // Digits and exponent must be weighed together.
    const std::vector<Case> cases = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"E5", 0},
        {"12", 12},
        {"+7", 7},
        {"-3.5e2", -350},
        {"0.1", 0.1},
        {".5", 0.5},
        {"5.", 5},
        {"2,5", 2},  // only "." is a decimal point
        {"1.2.3", 1.2},
        {"12:34", 12},
        {"1e3x", 1000},
        {"1E", 1},  // an exponent without digits counts for nothing
        {"1E+", 1},
        {"1e-x", 1},
        {" \t\n1 2 . 5", 12.5},  // blanks are skipped wherever they stand
        {"- 4", -4},
        {"1 E - 2", 0.01},
        {"5.48243619959976E-05", 0.0000548243619959976},
        {"-1.99008335000008", -1.99008335000008},
        {"1" + std::string(400, '0') + "e-390", 1e10},
        {"0." + std::string(400, '0') + "1e410", 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        // The comparison is exact, so the nearest double is required and a result one step away
        // fails.
        EXPECT_EQ(leading_number(c.text), c.expected);
    }
}

TEST(LeadingNumber, GivesInfinityBeyondTheDoubleRangeAndTheNearestDoubleBelowIt) {
    struct Case {
        std::string text;
        double expected;
    };
    // Some exponents here are too long for any integer type and must still end in infinity or
    // zero. A tiny negative number may come back as -0.0, which compares equal to 0.
    const std::vector<Case> cases = {
        {"1E+309", kInfinity},
        {"-1e400", -kInfinity},
        {"1" + std::string(400, '0'), kInfinity},
        {"1e99999999999999999999999", kInfinity},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"4.9e-324", std::numeric_limits<double>::denorm_min()},
        {"2.5e-320", 2.5e-320},
        {"1e-400", 0},
        {"-1e-99999999999999999999999", 0},
        {"0." + std::string(400, '0') + "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: \"" + c.text.substr(0, 40) + "\"");
        EXPECT_EQ(leading_number(c.text), c.expected);
    }
}

TEST(DigitPattern, WritesAtLeastTwoWholeDigitsAndExactlyThreeDecimals) {
    struct Case {
        double value;
        DigitPattern pattern;
        std::string expected;
    };
    // Rounding works on the value the double really holds. Near 123456789012345 doubles lie 1/64
    // apart, so .678 is stored as .671875 and written .672. A carry runs into the whole part:
    // 59.9996 becomes 60.000.
    const std::vector<Case> cases = {
        {0, DigitPattern::Whole, "00"},
        {7, DigitPattern::Whole, "07"},
        {59, DigitPattern::Whole, "59"},
        {123, DigitPattern::Whole, "123"},
        {1e6, DigitPattern::Whole, "1000000"},  // no grouping
        {-3, DigitPattern::Whole, "-03"},
        {6.7, DigitPattern::Whole, "07"},
        {-0.0, DigitPattern::Whole, "00"},
        {0, DigitPattern::Thousandths, "00.000"},
        {2.5, DigitPattern::Thousandths, "02.500"},
        {2.0004, DigitPattern::Thousandths, "02.000"},
        {59.9994, DigitPattern::Thousandths, "59.999"},
        {59.9996, DigitPattern::Thousandths, "60.000"},
        {1234.5678, DigitPattern::Thousandths, "1234.568"},
        {-1.5, DigitPattern::Thousandths, "-01.500"},
        {-0.0, DigitPattern::Thousandths, "00.000"},
        {-0.0001, DigitPattern::Thousandths, "00.000"},  // rounds to zero: no sign
        // Just beside a halfway case the nearer neighbour wins.
        {std::nextafter(2.5, 3.0), DigitPattern::Whole, "03"},
        {std::nextafter(2.5, 2.0), DigitPattern::Whole, "02"},
        {std::nextafter(2.0625, 3.0), DigitPattern::Thousandths, "02.063"},
        {std::nextafter(2.0625, 2.0), DigitPattern::Thousandths, "02.062"},
        {123456789012345.678, DigitPattern::Thousandths, "123456789012345.672"},  // the double's exact value
        {1e15 + 0.5, DigitPattern::Thousandths, "1000000000000000.500"},
        {1e20, DigitPattern::Whole, "100000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value) +
                     (c.pattern == DigitPattern::Whole ? ", whole" : ", thousandths"));
        EXPECT_EQ(digit_pattern(c.value, c.pattern), c.expected);
    }
}

// The index test of the commands: a line is an index line when it is one number.
TEST(IsNumberText, AcceptsWholeNumbersOnly) {
    for (const char* numeric : {"12", "01", "-5", "+5", "1.5", ".5", "5.", "1e3", "1E+3", "2e-1", "1984"})
        EXPECT_TRUE(is_number_text(numeric)) << '"' << numeric << '"';
    // This is stricter than leading_number, which reads 1000 from "1e3x" and skips blanks; here a
    // trailing letter or a single tab is enough to refuse. A text that is only "1984" passes, so
    // the check alone cannot tell it from an index.
    for (const char* other : {"", "1,5", "1 2", "abc", "12a", "&H10", ".", "-", "+.", "1e", "1e+", "e3",
                              "1.2.3", "--5", "00:00:01,000 --> 00:00:02,000", "\t1", "1\t"})
        EXPECT_FALSE(is_number_text(other)) << '"' << other << '"';
}

TEST(NumberText, RoundsToSignificantDigitsAndDropsTrailingZeros) {
    struct Case {
        double value;
        int digits;
        std::string expected;
    };
    // The exponent form starts when the whole part needs more digits than allowed, or below
    // 0.0001. Rounding comes first: 9999999.7 has seven whole digits but rounds to eight, hence
    // 1E+07. The float matters too: 3590 / 3593 is 0.999165043 as a double, which would give
    // 0.999165, but 0.999165058 as a float, which gives 0.9991651.
    const std::vector<Case> cases = {
        {1, 7, "1"},
        {2.5, 7, "2.5"},
        {0, 15, "0"},
        {-0.0, 15, "0"},
        {static_cast<float>(3590.0 / 3593.0), 7, "0.9991651"},  // a scale, held as a float
        {-1.99008335000008, 15, "-1.99008335000008"},
        {1234567, 7, "1234567"},
        {12345678, 7, "1.234568E+07"},
        {9999999.7, 7, "1E+07"},
        {0.0001, 7, "0.0001"},
        {0.00001, 7, "1E-05"},
        {0.0000548243619959976, 15, "5.48243619959976E-05"},
        {-0.043934000000263, 15, "-0.043934000000263"},
        {123456789012345, 15, "123456789012345"},
        {1234567890123456, 15, "1.23456789012346E+15"},
        {std::numeric_limits<float>::max(), 7, "3.402823E+38"},
        {1e100, 15, "1E+100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("expected " + c.expected);
        EXPECT_EQ(number_text(c.value, c.digits), c.expected);
    }
}

TEST(GroupedCount, SetsApartGroupsOfThreeDigitsWithCommas) {
    // The last case is the largest 64-bit count, so the test needs a std::size_t of that width.
    const std::vector<std::pair<std::size_t, std::string>> cases{
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {65536, "65,536"},
        {100000, "100,000"},
        {1605687, "1,605,687"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    for (const auto& [count, expected] : cases) EXPECT_EQ(grouped_count(count), expected);
}

// Sets a process locale with "," as decimal point for one test, if the
// machine has one, and puts the C locale back afterwards.
class CommaLocale {
public:
    CommaLocale() {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
            // The C locale is tried first because std::locale throws on a name the system lacks.
            // Both are set, since C functions such as strtod follow one and newly made C++ streams
            // the other.
            if (std::setlocale(LC_ALL, name) != nullptr) {
                std::locale::global(std::locale(name));
                name_ = name;
                return;
            }
        }
    }
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    // A copy would put the C locale back when it was destroyed, while the original still counted
    // as active.
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return !name_.empty(); }

private:
    std::string name_;
};

std::vector<std::string> conversions() {
    return {
        number_text(leading_number("2,5"), 7),
        number_text(leading_number("-1.99008335000008"), 15),
        number_text(leading_number("5.48243619959976E-05"), 15),
        number_text(1234567.8, 7),
        number_text(12345678, 7),
        digit_pattern(1234567.8915, DigitPattern::Thousandths),
        digit_pattern(-2.5, DigitPattern::Thousandths),
        digit_pattern(4321, DigitPattern::Whole),
        grouped_count(1605687),
    };
}

TEST(NumberConversions, GiveTheSameBytesUnderACommaLocale) {
    // These results must be taken before the locale object exists, as they are what the second run
    // is measured against. On a machine with none of the locales the comparison is skipped, not
    // passed.
    const std::vector<std::string> in_c_locale = conversions();
    EXPECT_EQ(in_c_locale[0], "2");
    CommaLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no German or French locale on this machine";
    EXPECT_EQ(conversions(), in_c_locale);
}

}  // namespace
}  // namespace cuewright
