#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cuewright {

// The text and number conversions under the timecodes, the re-timing map and
// the browser. None of them looks at the process locale: "." is the only
// decimal point, read and written.

// Reads the number at the start of a text. Spaces, tabs and line feeds are
// skipped wherever they stand; then an optional sign, digits with at most one
// ".", and an optional exponent ("E" or "e", a sign, digits). Reading stops at
// the first character that does not fit, so "2,5" reads as 2 and "1E" as 1; a
// text without a digit reads as 0. The result is the nearest double; a number
// beyond the double range gives +-infinity, one too small gives 0 or a
// subnormal.
double leading_number(std::string_view text);

// Whether a whole text is one number of that grammar, with no blank in it:
// "12", "-5", ".5", "1e3" pass; "", "1,5", "1 2", "12a", "1e" and "&H10" do not.
bool is_number_text(std::string_view text);

// The two digit patterns of the timecode fields.
enum class DigitPattern {
    Whole,        // "00": rounded to a whole number, at least two digits: 7 -> "07"
    Thousandths,  // "00.000": rounded to thousandths, at least two digits before
                  // the point and exactly three after it: 2.5 -> "02.500"
};

// Writes a finite number by one of the two patterns, with "-" before a
// negative value (not before one that rounds to zero) and no grouping. An
// exact halfway case rounds to the even neighbour.
std::string digit_pattern(double value, DigitPattern pattern);

// A finite number with `decimals` places after the point, "-" before a
// negative one that does not round to zero: fixed_text(-12.5, 3) is
// "-12.500", fixed_text(-0.0004, 3) is "0.000".
std::string fixed_text(double value, int decimals);

// The number text of the re-timing map: a finite value rounded to
// `significant_digits` digits, trailing zeros and a bare point dropped, "0"
// for zero; the exponent form where the decimal exponent is below -4 or at
// least `significant_digits`: number_text(0.0000548243619959976, 15) is
// "5.48243619959976E-05", number_text(12345678, 7) is "1.234568E+07".
std::string number_text(double value, int significant_digits);

// A count as messages show it, its digits in groups of three set apart by
// commas whatever the locale: 1605687 is "1,605,687", 999 is "999".
std::string grouped_count(std::size_t count);

}  // namespace cuewright
