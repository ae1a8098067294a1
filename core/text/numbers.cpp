#include "core/text/numbers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/text/characters.h"

namespace cuewright {

namespace {

// What leading_number skips wherever it stands.
bool is_number_gap(char c) {
    return is_blank(c) || c == '\n';
}

// Far beyond any exponent that a double can show, yet small enough that
// adding a text length to it cannot overflow.
constexpr long long kExponentCeiling = 1'000'000'000'000'000LL;

// The number at the start of a text, rewritten in the form std::from_chars
// reads: blanks and a "+" sign left out, an exponent without digits dropped.
struct NumberScan {
    std::string chars;
    std::size_t end = 0;  // where the number ends in the text
    bool has_digit = false;
    // Decimal exponent of the first non-zero digit, exponent part included;
    // tells an overflow from an underflow when std::from_chars finds the
    // number out of range.
    long long magnitude = 0;
};

// The one number grammar: an optional sign, digits with at most one ".", an
// optional exponent ("E" or "e", a sign, digits). leading_number lets blanks
// stand anywhere in it; the whole-text test allows none.
NumberScan scan_number(std::string_view text, bool blanks_allowed) {
    NumberScan number;
    std::string& out = number.chars;
    std::size_t i = 0;
    const auto skip_blanks = [&] {
        while (blanks_allowed && i < text.size() && is_number_gap(text[i])) ++i;
    };

    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    bool seen_point = false;
    bool seen_nonzero = false;
    long long integer_digits = 0;  // counted from the first non-zero digit
    long long fraction_zeros = 0;  // zeros after the point before any non-zero digit
    for (skip_blanks(); i < text.size(); ++i, skip_blanks()) {
        const char c = text[i];
        if (is_digit(c)) {
            number.has_digit = true;
            if (c != '0') seen_nonzero = true;
            if (!seen_point && seen_nonzero) ++integer_digits;
            if (seen_point && !seen_nonzero) ++fraction_zeros;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
        out += c;
    }
    number.end = i;
    if (!number.has_digit) return number;
    number.magnitude = integer_digits > 0 ? integer_digits - 1 : -fraction_zeros - 1;

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::string exponent_chars = "e";
        ++i;
        skip_blanks();
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponent_negative = text[i] == '-';
            exponent_chars += text[i];
            ++i;
        }
        long long exponent = 0;
        bool has_exponent_digit = false;
        for (skip_blanks(); i < text.size() && is_digit(text[i]); ++i, skip_blanks()) {
            has_exponent_digit = true;
            exponent_chars += text[i];
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCeiling);
        }
        if (has_exponent_digit) {
            out += exponent_chars;
            number.magnitude += exponent_negative ? -exponent : exponent;
            number.end = i;
        }
    }
    return number;
}

}  // namespace

bool is_number_text(std::string_view text) {
    // Most lines tell at once: text starts with a letter, an index is digits.
    if (text.empty()) return false;
    const char first = text.front();
    if (!is_digit(first) && first != '-' && first != '+' && first != '.') return false;
    if (std::all_of(text.begin(), text.end(), is_digit)) return true;
    const NumberScan number = scan_number(text, false);
    return number.has_digit && number.end == text.size();
}

double leading_number(std::string_view text) {
    const NumberScan number = scan_number(text, true);
    if (!number.has_digit) return 0.0;
    const char* const first = number.chars.data();
    const char* const last = first + number.chars.size();
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        // Out of range is either far above 1 or far below it.
        value = number.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return number.chars.front() == '-' ? -value : value;
    }
    assert(error == std::errc() && end == last);
    return value;
}

namespace {

// The digits of a >= 0 rounded to `decimals` places, with "." before the
// decimals; an exact halfway case goes to the even neighbour.
std::string fixed_digits(double a, int decimals) {
    // Room for the greatest double written out in full, with three decimals.
    std::array<char, std::numeric_limits<double>::max_exponent10 + 8> buffer;
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), a, std::chars_format::fixed, decimals);
    assert(error == std::errc());
    return std::string(buffer.data(), end);
}

}  // namespace

std::string digit_pattern(double value, DigitPattern pattern) {
    assert(std::isfinite(value));
    const int decimals = pattern == DigitPattern::Whole ? 0 : 3;
    const std::string digits = fixed_digits(std::fabs(value), decimals);

    const std::size_t whole_digits =
        decimals == 0 ? digits.size() : digits.size() - static_cast<std::size_t>(decimals) - 1;
    const std::size_t padding = whole_digits < 2 ? 2 - whole_digits : 0;
    const bool rounds_to_zero =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0' || c == '.'; });
    const bool negative = std::signbit(value) && !rounds_to_zero;
    std::string text;
    text.reserve(negative + padding + digits.size());
    if (negative) text += '-';
    text.append(padding, '0');
    text += digits;
    return text;
}

std::string fixed_text(double value, int decimals) {
    assert(std::isfinite(value));
    std::string digits = fixed_digits(std::fabs(value), decimals);
    const bool rounds_to_zero = digits.find_first_not_of("0.") == std::string::npos;
    return std::signbit(value) && !rounds_to_zero ? "-" + digits : digits;
}

std::string number_text(double value, int significant_digits) {
    assert(std::isfinite(value));
    assert(significant_digits >= 1 && significant_digits <= 17);
    if (value == 0.0) return "0";  // also for -0

    std::array<char, 32> buffer;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::general, significant_digits);
    assert(error == std::errc());
    std::string text(buffer.data(), end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string grouped_count(std::size_t count) {
    // std::to_string reads no locale, unlike a stream's grouping.
    const std::string digits = std::to_string(count);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace cuewright
