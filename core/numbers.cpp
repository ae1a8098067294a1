#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace cuewright {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Far beyond any exponent that a double can show, yet small enough that
// adding a text length to it cannot overflow.
constexpr long long kExponentCeiling = 1'000'000'000'000'000LL;

// What scan_number found; `magnitude` tells an overflow from an underflow
// when std::from_chars finds the number out of range.
struct NumberScan {
    std::size_t length = 0;
    bool negative = false;
    bool has_digit = false;
    // Decimal exponent of the first non-zero digit, exponent part included.
    long long magnitude = 0;
};

// Copies the number at the start of `text` into `out`, which has room for
// text.size() characters, in the form std::from_chars takes: blanks and a
// "+" sign left out, an exponent without digits dropped.
NumberScan scan_number(std::string_view text, char* out) {
    NumberScan number;
    std::size_t i = 0;
    std::size_t n = 0;
    const auto skip_blanks = [&] {
        while (i < text.size() && is_blank(text[i])) ++i;
    };

    skip_blanks();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        if (number.negative) out[n++] = '-';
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
        out[n++] = c;
    }
    number.length = n;
    if (!number.has_digit) return number;
    number.magnitude = integer_digits > 0 ? integer_digits - 1 : -fraction_zeros - 1;

    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        out[n++] = 'e';
        ++i;
        skip_blanks();
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponent_negative = text[i] == '-';
            out[n++] = text[i];
            ++i;
        }
        long long exponent = 0;
        bool has_exponent_digit = false;
        for (skip_blanks(); i < text.size() && is_digit(text[i]); ++i, skip_blanks()) {
            has_exponent_digit = true;
            out[n++] = text[i];
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCeiling);
        }
        if (has_exponent_digit) {
            number.length = n;
            number.magnitude += exponent_negative ? -exponent : exponent;
        }
    }
    return number;
}

}  // namespace

double Leading_Number(std::string_view text) {
    // A short text, as every timecode field is, is scanned without allocating.
    std::array<char, 32> short_buffer;
    std::string long_buffer;
    char* chars = short_buffer.data();
    if (text.size() > short_buffer.size()) {
        long_buffer.resize(text.size());
        chars = long_buffer.data();
    }
    const NumberScan number = scan_number(text, chars);
    if (!number.has_digit) return 0.0;

    double value = 0.0;
    const auto [end, error] = std::from_chars(chars, chars + number.length, value);
    if (error == std::errc::result_out_of_range) {
        // Out of range is either far above 1 or far below it.
        value = number.magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return number.negative ? -value : value;
    }
    assert(error == std::errc() && end == chars + number.length);
    return value;
}

namespace {

// The count of units of 10^-decimals nearest to a (a >= 0), where a double
// product tells it beyond doubt: the scaled fraction is within 2^-43 of its
// exact value, so only a value within 2^-40 of a tie, or one too large for
// the count, is left to the exact but slower std::to_chars.
std::optional<std::uint64_t> nearest_units(double a, int decimals) {
    if (!(a < 1e15)) return std::nullopt;
    const std::uint64_t scale = decimals == 0 ? 1 : 1000;
    const double whole = std::floor(a);
    const double scaled = (a - whole) * static_cast<double>(scale);
    const double below = std::floor(scaled);
    const double excess = scaled - below;
    if (std::fabs(excess - 0.5) < 0x1p-40) return std::nullopt;
    return static_cast<std::uint64_t>(whole) * scale + static_cast<std::uint64_t>(below) +
           (excess > 0.5 ? 1 : 0);
}

// The digits of a >= 0 rounded to `decimals` places, with "." before them.
std::string fixed_digits(double a, int decimals) {
    // Room for the greatest double written out in full, with three decimals.
    std::array<char, std::numeric_limits<double>::max_exponent10 + 8> buffer;
    char* const first = buffer.data();
    char* const last = first + buffer.size();
    std::to_chars_result result;
    if (const auto units = nearest_units(a, decimals)) {
        if (decimals == 0) {
            result = std::to_chars(first, last, *units);
        } else {
            result = std::to_chars(first, last, *units / 1000);
            const unsigned thousandths = static_cast<unsigned>(*units % 1000);
            result.ptr[0] = '.';
            result.ptr[1] = static_cast<char>('0' + thousandths / 100);
            result.ptr[2] = static_cast<char>('0' + thousandths / 10 % 10);
            result.ptr[3] = static_cast<char>('0' + thousandths % 10);
            result.ptr += 4;
        }
    } else {
        result = std::to_chars(first, last, a, std::chars_format::fixed, decimals);
    }
    assert(result.ec == std::errc());
    return std::string(first, result.ptr);
}

}  // namespace

std::string Digit_Pattern(double value, std::string_view pattern) {
    assert(pattern == "00" || pattern == "00.000");
    assert(std::isfinite(value));
    const int decimals = pattern == "00" ? 0 : 3;
    const std::string digits = fixed_digits(std::fabs(value), decimals);

    const std::size_t whole_digits = decimals == 0 ? digits.size() : digits.size() - decimals - 1;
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

std::string Number_Text(double value, int significant_digits) {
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

}  // namespace cuewright
