#include "core/time/timecode.h"

#include <algorithm>
#include <array>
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

// "00" to "99", two characters each: the fields of a timecode written by
// lookup.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t n = 0; n < 100; ++n) {
        pairs[2 * n] = static_cast<char>('0' + n / 10);
        pairs[2 * n + 1] = static_cast<char>('0' + n % 10);
    }
    return pairs;
}();

// The two characters of a number below 100.
const char* digit_pair(std::uint32_t n) {
    return kDigitPairs.data() + std::size_t{2} * n;
}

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

// The quick way of writing a time in the timecode range.
void timecode_in_range(float seconds, char* timecode) {
    // The general way's arithmetic is exact up to the rounding to
    // thousandths: taking whole hours, then whole minutes, off a float below
    // 100 hours leaves a float. So are the whole seconds and the rest below
    // a second, and that rest times 1000 is exact in a double (24 bits by
    // 10). Rounded to the nearest thousandth, a halfway case to the even one
    // as the thousandths pattern rounds, it may make 1000: the seconds field
    // then reads one more ("00:00:60,000"), never carried into the minutes.
    const auto whole = static_cast<std::uint32_t>(seconds);
    const double thousandths = static_cast<double>(seconds - static_cast<float>(whole)) * 1000.0;
    // Adding 2^52 leaves no bits below the unit: the sum is rounded to a
    // whole number, a tie to the even one.
    constexpr double kUnitRounding = 0x1p52;
    const auto rounded = static_cast<std::uint32_t>((thousandths + kUnitRounding) - kUnitRounding);
    const std::uint32_t hours = whole / 3600;
    const std::uint32_t in_hour = whole - hours * 3600;
    const std::uint32_t minutes = in_hour / 60;
    const std::uint32_t field = (in_hour - minutes * 60) * 1000 + rounded;  // at most 60,000
    const std::uint32_t milliseconds = field % 1000;
    std::memcpy(timecode, digit_pair(hours), 2);
    timecode[2] = ':';
    std::memcpy(timecode + 3, digit_pair(minutes), 2);
    timecode[5] = ':';
    std::memcpy(timecode + 6, digit_pair(field / 1000), 2);
    timecode[8] = ',';
    timecode[9] = static_cast<char>('0' + milliseconds / 100);
    std::memcpy(timecode + 10, digit_pair(milliseconds % 100), 2);
}

}  // namespace

float Conv_Single(std::string_view text) {
    std::string copy(field(text, 0, kTimecodeWidth));
    std::replace(copy.begin(), copy.end(), ',', '.');
    return timecode_value(field(copy, 0, 2), field(copy, 3, 2), field(copy, 6, 6));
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
    constexpr std::size_t kDigitAt[9] = {0, 1, 3, 4, 6, 7, 9, 10, 11};
    for (const std::size_t at : kDigitAt)
        if (!is_digit(text[at])) return std::nullopt;
    if (text[3] > '5' || text[6] > '5') return std::nullopt;  // minutes or seconds beyond 59
    return usual_timecode_value(text.data());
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
    timecode_in_range(seconds, timecode);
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
    if (in_timecode_range(seconds))
        timecode_in_range(seconds, timecode);
    else
        timecode_paths::general_hhmmss(seconds, timecode);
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
