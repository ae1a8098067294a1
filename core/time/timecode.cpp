#include "core/time/timecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/text/characters.h"
#include "core/text/fixed_width.h"
#include "core/text/numbers.h"

namespace cuewright {

namespace {

constexpr std::size_t kTimecodeWidth = 12;
constexpr float kHundredHours = 100.0f * 3600.0f;

// Characters [first, first + length) of a text, fewer where the text ends.
std::string_view field(std::string_view text, std::size_t first, std::size_t length) {
    if (first >= text.size()) return {};
    return text.substr(first, length);
}

// The one sum behind both readers: (hours x 3600 + minutes x 60) + seconds in
// doubles, each field read with leading_number, rounded once to a float.
// `seconds` has "." as its decimal point.
float timecode_value(std::string_view hours, std::string_view minutes, std::string_view seconds) {
    const double m = leading_number(minutes);
    const double s = leading_number(seconds);
    const double h = leading_number(hours);
    return static_cast<float>((h * 3600.0 + m * 60.0) + s);
}

// The run of digits at `i` of `text`, at most `most` long; `i` moves past it.
std::string_view digits_at(std::string_view text, std::size_t& i, std::size_t most) {
    const std::size_t first = i;
    while (i < text.size() && i - first < most && is_digit(text[i])) ++i;
    return text.substr(first, i - first);
}

// Whether a field of digits stands for more than 59.
bool above_59(std::string_view digits) {
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    return digits.size() > 2 || (digits.size() == 2 && digits > "59");
}

// The general reading of the timecode form; `fault` says why a text is not
// a time.
std::optional<float> read_form(std::string_view text, TimecodeFault& fault) {
    fault = TimecodeFault::NotOfTheForm;
    text = trim_blanks(text);
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    // Two fields are minutes and seconds, three hours, minutes and seconds.
    std::string_view hours;
    std::string_view minutes = digits_at(text, i, text.size());
    if (minutes.empty() || i == text.size() || text[i++] != ':') return std::nullopt;
    std::string_view seconds = digits_at(text, i, text.size());
    if (seconds.empty()) return std::nullopt;
    if (i < text.size() && text[i] == ':') {
        ++i;
        hours = minutes;
        minutes = seconds;
        seconds = digits_at(text, i, text.size());
        if (seconds.empty()) return std::nullopt;
    }
    std::string_view fraction;
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        ++i;
        fraction = digits_at(text, i, 3);
        if (fraction.empty()) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    if (above_59(seconds)) {
        fault = TimecodeFault::SecondsBeyond59;
        return std::nullopt;
    }
    if (!hours.empty() && above_59(minutes)) {
        fault = TimecodeFault::MinutesBeyond59;
        return std::nullopt;
    }
    fault = TimecodeFault::None;
    std::string decimal(seconds);
    if (!fraction.empty()) decimal.append(1, '.').append(fraction);
    const float value = timecode_value(hours, minutes, decimal);
    return negative ? -value : value;
}

}  // namespace

float Conv_Single(std::string_view text) {
    std::string copy(field(text, 0, kTimecodeWidth));
    std::replace(copy.begin(), copy.end(), ',', '.');
    return timecode_value(field(copy, 0, 2), field(copy, 3, 2), field(copy, 6, 6));
}

bool in_timecode_range(float seconds) {
    return seconds >= 0.0f && seconds < kHundredHours;
}

namespace timecode_paths {

std::optional<float> general_read(std::string_view text) {
    TimecodeFault fault = TimecodeFault::None;
    return read_form(text, fault);
}

std::optional<float> quick_read(std::string_view text) {
    if (text.size() != kTimecodeWidth || text[2] != ':' || text[5] != ':' ||
        (text[8] != ',' && text[8] != '.'))
        return std::nullopt;
    unsigned digits[9];
    constexpr std::size_t kDigitAt[9] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
    for (std::size_t d = 0; d < 9; ++d) {
        // Less '0', unsigned: anything but a digit is above 9.
        digits[d] = static_cast<unsigned>(static_cast<unsigned char>(text[kDigitAt[d]])) - '0';
        if (digits[d] > 9) return std::nullopt;
    }
    if (digits[2] > 5 || digits[4] > 5) return std::nullopt;  // minutes or seconds beyond 59
    // The general way sums in doubles and rounds to a float; its two
    // double roundings are too small to move the value across a float
    // rounding boundary (a count of milliseconds over 1000 is never that
    // near one it is not on), so the float nearest hh:mm:ss,mmm as a whole
    // number of milliseconds over 1000, a tie to the even one, is its value.
    const unsigned whole_seconds =
        (digits[0] * 10 + digits[1]) * 3600 + (digits[2] * 10 + digits[3]) * 60 + digits[4] * 10 + digits[5];
    const std::uint64_t milliseconds =
        std::uint64_t{whole_seconds} * 1000 + (digits[6] * 100 + digits[7] * 10 + digits[8]);
    if (milliseconds == 0) return 0.0f;
    // Scaled by 2^shift so that the quotient by 1000 has the 24 bits of a
    // float's significand.
    constexpr std::uint64_t kLeast = std::uint64_t{1000} << 23;
    int shift = 33 - static_cast<int>(std::bit_width(milliseconds));
    if ((milliseconds << shift) < kLeast) ++shift;
    const std::uint64_t scaled = milliseconds << shift;
    std::uint32_t significand = static_cast<std::uint32_t>(scaled / 1000);
    const std::uint64_t left = scaled % 1000;
    if (left > 500 || (left == 500 && (significand & 1) != 0)) ++significand;
    // A significand rounded up to 2^24 carries into the exponent.
    const std::uint32_t exponent = static_cast<std::uint32_t>(127 + 23 - shift);
    return std::bit_cast<float>((exponent << 23) + significand - (std::uint32_t{1} << 23));
}

void general_hhmmss(float seconds, char* timecode) {
    // NaN has no timecode either; -0 goes on and is written without a sign.
    if (!in_timecode_range(seconds)) {
        std::memcpy(timecode, seconds >= kHundredHours ? "99:59:59,999" : "00:00:00,000", kTimecodeWidth);
        return;
    }

    // Hours and minutes are taken off as written in their fields and read
    // back, so the three fields add up to the value written.
    const float hours = static_cast<float>(std::floor(static_cast<double>(seconds) / 3600.0));
    const std::string hh = fixed_width(digit_pattern(hours, DigitPattern::Whole), 2);
    float rest = static_cast<float>(seconds - leading_number(hh) * 3600.0);

    const float minutes = static_cast<float>(std::floor(static_cast<double>(rest) / 60.0));
    const std::string mm = fixed_width(digit_pattern(minutes, DigitPattern::Whole), 2);
    rest = static_cast<float>(rest - leading_number(mm) * 60.0);

    std::string ss = fixed_width(digit_pattern(rest, DigitPattern::Thousandths), 6);
    std::replace(ss.begin(), ss.end(), '.', ',');
    const std::string written = hh + ':' + mm + ':' + ss;
    std::memcpy(timecode, written.data(), kTimecodeWidth);
}

bool quick_hhmmss(float seconds, char* timecode) {
    if (!in_timecode_range(seconds)) return false;
    // The general way's arithmetic is exact up to the rounding to
    // thousandths: taking whole hours, then whole minutes, off a float below
    // 100 hours leaves a float. So the time is taken exactly as a whole number
    // of 2^-40 s (a float from 2^-16 s up is one; below that it rounds to
    // 00:00:00,000 anyway) and cut up by integer division.
    constexpr int kFractionBits = 40;
    constexpr std::uint64_t kSecond = std::uint64_t{1} << kFractionBits;
    const auto bits = std::bit_cast<std::uint32_t>(seconds);
    const int exponent = static_cast<int>(bits >> 23 & 0xFF);  // 0 for -0 and the subnormals
    constexpr int kSmallest = 127 - 16;                        // the exponent of 2^-16
    std::uint64_t time = 0;
    if (exponent >= kSmallest) {
        const std::uint64_t significand = (bits & 0x7FFFFF) | 0x800000;
        time = significand << (exponent - 150 + kFractionBits);
    }
    const auto hours = static_cast<unsigned>(time / (3600 * kSecond));
    time -= hours * (3600 * kSecond);
    const auto minutes = static_cast<unsigned>(time / (60 * kSecond));
    time -= minutes * (60 * kSecond);
    // Below 60 s, so below 2^46 times 1000: rounded to the nearest
    // thousandth, a halfway case to the even one, as the thousandths pattern
    // rounds.
    const std::uint64_t scaled = time * 1000;
    auto t = static_cast<unsigned>(scaled >> kFractionBits);
    const std::uint64_t left = scaled & (kSecond - 1);
    if (left > kSecond / 2 || (left == kSecond / 2 && (t & 1) != 0)) ++t;
    const auto two = [](char* at, unsigned value) {
        at[0] = static_cast<char>('0' + value / 10);
        at[1] = static_cast<char>('0' + value % 10);
    };
    two(timecode, hours);
    timecode[2] = ':';
    two(timecode + 3, minutes);
    timecode[5] = ':';
    two(timecode + 6, t / 1000);
    timecode[8] = ',';
    timecode[9] = static_cast<char>('0' + t / 100 % 10);
    two(timecode + 10, t % 100);
    return true;
}

}  // namespace timecode_paths

std::optional<float> read_timecode(std::string_view text) {
    if (const auto quick = timecode_paths::quick_read(text)) return quick;
    return timecode_paths::general_read(text);
}

TimecodeFault timecode_fault(std::string_view text) {
    TimecodeFault fault = TimecodeFault::None;
    read_form(text, fault);
    return fault;
}

void Conv_hhmmss(float seconds, char* timecode) {
    if (!timecode_paths::quick_hhmmss(seconds, timecode)) timecode_paths::general_hhmmss(seconds, timecode);
}

std::string Conv_hhmmss(float seconds) {
    std::string timecode(kTimecodeWidth, ' ');
    Conv_hhmmss(seconds, timecode.data());
    return timecode;
}

std::optional<Arrow> find_arrow(std::string_view line) {
    for (std::size_t at = line.find('-'); at != std::string_view::npos; at = line.find('-', at + 1)) {
        std::size_t i = at + 1;
        if (i < line.size() && line[i] == '-') ++i;
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i < line.size() && line[i] == '>') return Arrow{at, i + 1 - at};
    }
    return std::nullopt;
}

std::optional<TimeLineFields> fields_at_arrow(std::string_view line) {
    const std::optional<Arrow> arrow = find_arrow(line);
    if (!arrow) return std::nullopt;
    std::string_view after = line.substr(arrow->at + arrow->size);
    std::size_t word_start = 0;
    while (word_start < after.size() && is_blank(after[word_start])) ++word_start;
    after.remove_prefix(word_start);
    std::size_t word_end = 0;
    while (word_end < after.size() && !is_blank(after[word_end])) ++word_end;
    return TimeLineFields{trim_blanks(line.substr(0, arrow->at)), after.substr(0, word_end),
                          after.substr(word_end)};
}

std::string_view start_time_text(std::string_view line) {
    const auto fields = fields_at_arrow(line);
    if (fields && read_timecode(fields->start)) return fields->start;
    return field(line, 0, kTimecodeWidth);
}

std::optional<LineTimes> read_time_line(std::string_view line) {
    // The line nearly every file has, "dd:dd:dd,ddd --> dd:dd:dd,ddd" with
    // nothing or a blank after it, cut by its fields: no arrow can come
    // before the one at character 14, so the fields are where they stand.
    if (line.size() >= kTimeLineWidth && line.substr(12, 5) == " --> " &&
        (line.size() == kTimeLineWidth || is_blank(line[kTimeLineWidth]))) {
        const auto start = timecode_paths::quick_read(line.substr(0, 12));
        const auto end = timecode_paths::quick_read(line.substr(17, 12));
        if (start && end) return LineTimes{*start, *end, kTimeLineWidth};
    }
    const auto fields = fields_at_arrow(line);
    if (!fields) return std::nullopt;
    const auto start = read_timecode(fields->start);
    if (!start) return std::nullopt;
    const auto end = read_timecode(fields->end);
    if (!end) return std::nullopt;
    return LineTimes{*start, *end, static_cast<std::size_t>(fields->rest.data() - line.data())};
}

bool is_full_time_line(std::string_view line) {
    return read_time_line(line).has_value();
}

}  // namespace cuewright
