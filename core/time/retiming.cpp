/*
 * Turns two pairs of matching times into a linear map and applies it to subtitle time lines.
 * Calc_Sync checks the four texts, fits scale and offset and hands them back as texts;
 * retiming_map reads those into numbers, which Sync_Line or sync_usual_time_line applies to one
 * line at a time. Both line functions share one arithmetic, so a line in the usual form gets the
 * same times either way. Bad sync texts end in a Failure, a bad line in a return value.
 */
#include "core/time/retiming.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/messages/failure.h"
#include "core/text/characters.h"
#include "core/text/numbers.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kScaleDigits = 7;
constexpr int kOffsetDigits = 15;

// A sync text as a message quotes it: at most its first 60 characters (a
// UTF-8 sequence is never cut), in quotation marks.
std::string quoted(std::string_view text) {
    constexpr std::size_t kMostShown = 60;
    std::size_t characters = 0;
    std::size_t cut = 0;
    for (; cut < text.size(); ++cut) {
        const bool continues_a_character = (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80;
        // Only the first byte of a character counts, so the loop stops at the start of the 61st; a
        // text of exactly 60 runs to its end and gets no dots.
        if (!continues_a_character && characters++ == kMostShown) break;
    }
    std::string shown(1, '"');
    shown.append(text.substr(0, cut)).append(cut < text.size() ? "...\"" : "\"");
    return shown;
}

// Starts with a full stop because it closes the sentence it is appended to.
constexpr const char* kTimeForm =
    ". Write a time as hours:minutes:seconds or minutes:seconds, with up to three decimals after "
    "\",\" or \".\", for example 00:01:02,500 or 0:01:02.5.";

// One sync text as a time; `box` names it as the window labels it.
float sync_time(std::string_view text, const char* box) {
    if (trim_blanks(text).empty()) throw Failure(std::string(box) + " is empty" + kTimeForm);
    const std::optional<float> time = read_timecode(text);
    if (!time) {
        const TimecodeFault fault = timecode_fault(text);
        const std::string beyond = fault == TimecodeFault::SecondsBeyond59 ? ", its seconds are more than 59"
                                   : fault == TimecodeFault::MinutesBeyond59
                                       ? ", its minutes are more than 59"
                                       : "";
        throw Failure(std::string(box) + " is not a time: " + quoted(text) + beyond + kTimeForm);
    }
    // Hours of many digits fit the form yet overflow the float, so a value alone is not enough.
    if (!std::isfinite(*time))
        throw Failure(std::string(box) + " is out of range: " + quoted(text) +
                      ". Check the hours of that time.");
    return *time;
}

// The difference of two times, rounded to a 32-bit float.
float span(float from, float to) {
    // Two finite times of opposite sign can still lie further apart than a float holds; Calc_Sync
    // checks for that.
    return static_cast<float>(static_cast<double>(to) - from);
}

// t x scale + offset: the product rounded to a double, the sum to a float.
float retime(float time, double scale, double offset) {
    const double product = time * scale;
    return static_cast<float>(product + offset);
}

}  // namespace

MapTexts Calc_Sync(const SyncTexts& texts) {
    const std::string_view real_start = texts.real_start;
    const std::string_view file_start = texts.file_start;
    const std::string_view real_end = texts.real_end;
    const std::string_view file_end = texts.file_end;
    const float a = sync_time(real_start, "Start Real");
    const float b = sync_time(file_start, "Start File");
    const float c = sync_time(real_end, "End Real");
    const float d = sync_time(file_end, "End File");

    const float real_span = span(a, c);
    const float file_span = span(b, d);
    if (!std::isfinite(real_span))
        throw Failure("The real times of the two sync points are too far apart to re-time by; "
                      "check both real times.");
    if (!std::isfinite(file_span))
        throw Failure("The file times of the two sync points are too far apart to re-time by; "
                      "check both file times.");
    // Must come before the division and the sign test. Floats are compared, so "0:00:05" and
    // "00:00:05,000" count as equal, and the message then shows both spellings.
    if (file_span == 0.0f) {
        const std::string shown = file_start == file_end
                                      ? std::string(file_start)
                                      : std::string(file_start) + " and " + std::string(file_end);
        throw Failure("The two sync points have the same file time (" + shown +
                      "); choose two different subtitles.");
    }
    // Both spans may be negative, when the later point is given first: the scale is still
    // positive.
    if (real_span == 0.0f || (real_span > 0.0f) != (file_span > 0.0f)) {
        const std::string order = file_span > 0.0f ? "before" : "after";
        throw Failure("The two sync points are in a different order in real time than in the "
                      "file: Start File " +
                      quoted(file_start) + " comes " + order + " End File " + quoted(file_end) +
                      ", but Start Real " + quoted(real_start) + " does not come " + order + " End Real " +
                      quoted(real_end) + ". Type each real time beside the file time it belongs to.");
    }
    const float q = static_cast<float>(static_cast<double>(real_span) / file_span);
    if (!std::isfinite(q))
        throw Failure("The scale of the re-timing is too large: the file times of the two sync "
                      "points are almost equal for their real times; choose two subtitles "
                      "further apart or check the four sync times.");

    // The offset is fitted to the scale as written, not to q.
    const std::string scale_text = number_text(q, kScaleDigits);
    const double s = leading_number(scale_text);
    // With real times 5 and 125 for file times 10 and 110, s is 1.2 and o is (130 - 120 x 1.2) / 2
    // = -7; 10 x 1.2 - 7 gives 5 again.
    const double o = ((static_cast<double>(c) + a) - (static_cast<double>(b) + d) * s) / 2.0;
    return {scale_text, number_text(o, kOffsetDigits)};
}

RetimingMap retiming_map(const MapTexts& texts) {
    return {leading_number(texts.scale), leading_number(texts.offset)};
}

SyncOutcome Sync_Line(std::string_view line, const RetimingMap& map, std::string& retimed) {
    const std::optional<LineTimes> times = read_time_line(line);
    if (!times) return {LineRetiming::NotTimes};
    const float new_start = retime(times->start, map.scale, map.offset);
    const float new_end = retime(times->end, map.scale, map.offset);
    // Tested before anything is written, since Conv_hhmmss would turn an infinity or NaN into an
    // end of the range.
    if (!std::isfinite(times->start) || !std::isfinite(times->end) || !std::isfinite(new_start) ||
        !std::isfinite(new_end))
        return {LineRetiming::OutOfRange};
    char written[kTimeLineWidth];
    Conv_hhmmss(new_start, written);
    std::string_view(" --> ").copy(written + 12, 5);
    Conv_hhmmss(new_end, written + 17);
    // The old text of `retimed` is overwritten before the tail of `line` is read, so `line` must
    // not view into `retimed`.
    retimed.assign(written, kTimeLineWidth).append(line.substr(times->kept_from));
    // Each comparison adds 0 or 1: new times of -3 and 2 seconds give 1, while exactly 0 is in
    // range.
    return {LineRetiming::Retimed, !in_timecode_range(new_start) + !in_timecode_range(new_end)};
}

int sync_usual_time_line(const char* line, const RetimingMap& map, char* retimed) {
    constexpr std::size_t kEndAt = 17;
    const float new_start = retime(usual_timecode_value(line), map.scale, map.offset);
    const float new_end = retime(usual_timecode_value(line + kEndAt), map.scale, map.offset);
    // The times read here are below 100 hours, so only the map can take them out of the float
    // range.
    if (!std::isfinite(new_start) || !std::isfinite(new_end)) return kBeyondFloatRange;
    Conv_hhmmss(new_start, retimed);
    std::string_view(" --> ").copy(retimed + 12, 5);
    Conv_hhmmss(new_end, retimed + kEndAt);
    return !in_timecode_range(new_start) + !in_timecode_range(new_end);
}

}  // namespace cuewright
