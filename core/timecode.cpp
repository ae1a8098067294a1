#include "core/timecode.h"

#include <algorithm>
#include <cmath>

#include "core/fixed_width.h"
#include "core/numbers.h"

namespace cuewright {

namespace {

constexpr std::size_t kTimecodeWidth = 12;
constexpr float kHundredHours = 100.0f * 3600.0f;

// Characters [first, first + length) of a text, fewer where the text ends.
std::string_view field(std::string_view text, std::size_t first, std::size_t length) {
    if (first >= text.size()) return {};
    return text.substr(first, length);
}

}  // namespace

float Conv_Single(std::string_view text) {
    std::string copy(field(text, 0, kTimecodeWidth));
    std::replace(copy.begin(), copy.end(), ',', '.');
    const double minutes = Leading_Number(field(copy, 3, 2));
    const double seconds = Leading_Number(field(copy, 6, 6));
    const double hours = Leading_Number(field(copy, 0, 2));
    return static_cast<float>((hours * 3600.0 + minutes * 60.0) + seconds);
}

std::string Conv_hhmmss(float seconds) {
    // Also catches NaN, which has no timecode either; -0 goes on and is
    // written without a sign.
    if (!(seconds >= 0.0f)) return "00:00:00,000";
    if (seconds >= kHundredHours) return "99:59:59,999";

    // Hours and minutes are taken off as written in their fields and read
    // back, so the three fields add up to the value written.
    const float hours = static_cast<float>(std::floor(static_cast<double>(seconds) / 3600.0));
    const std::string hh = Fixed_Width(Digit_Pattern(hours, "00"), 2);
    float rest = static_cast<float>(seconds - Leading_Number(hh) * 3600.0);

    const float minutes = static_cast<float>(std::floor(static_cast<double>(rest) / 60.0));
    const std::string mm = Fixed_Width(Digit_Pattern(minutes, "00"), 2);
    rest = static_cast<float>(rest - Leading_Number(mm) * 60.0);

    std::string ss = Fixed_Width(Digit_Pattern(rest, "00.000"), 6);
    std::replace(ss.begin(), ss.end(), '.', ',');
    std::string timecode;
    timecode.reserve(kTimecodeWidth);
    timecode.append(hh).append(1, ':').append(mm).append(1, ':').append(ss);
    return timecode;
}

TimeParts Split_Times(std::string_view line) {
    return {std::string(field(line, 0, kTimecodeWidth)),
            std::string(field(line, 17, kTimecodeWidth))};
}

}  // namespace cuewright
