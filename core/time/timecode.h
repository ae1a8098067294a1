#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cuewright {

// A timecode is the 12-character text hh:mm:ss,mmm; a time held as a number
// is a count of seconds in a 32-bit float, so a time line that goes through
// these conversions keeps every millisecond below 04:33:04,000 (2^14 s) and
// is off by up to half a float spacing above it.

// Reads a timecode field by field at fixed positions: hours from characters
// 1-2, minutes from 4-5, seconds from 7-12, each with leading_number after
// every "," became "."; fields are not held to a range ("00:75:00,000" is
// 4500 s) and characters 3, 6 and from 13 on are never looked at. Any text
// gives a value; a field beyond the float range gives a non-finite result.
// It defines the value of hh:mm:ss,mmm, which read_timecode gives exactly;
// the program reads its times through read_timecode.
float Conv_Single(std::string_view text);

// Reads a text of the timecode form, the way people write times: trimmed of
// spaces and tabs, an optional "-", then hours ":" minutes ":" seconds or
// minutes ":" seconds, each field one or more digits, and optionally "," or
// "." with one to three digits of fraction ("0:00:05", "1:02:03.4",
// "00:11.000", "-00:00:01,500"). Seconds, and minutes when hours are given,
// are at most 59 ("60:00" is an hour of minutes and seconds). The fields are
// summed as Conv_Single sums them, hours 0 when left out, the seconds read as
// the decimal number "seconds.fraction", and the value is negated after a
// "-"; so for hh:mm:ss,mmm both readers give the same float. No value for a
// text not of the form; hours of many digits can give a non-finite value.
std::optional<float> read_timecode(std::string_view text);

// Why read_timecode gives no value for a text, for a message that says what
// to mend: None when it gives one.
enum class TimecodeFault { None, NotOfTheForm, MinutesBeyond59, SecondsBeyond59 };
TimecodeFault timecode_fault(std::string_view text);

// Whether Conv_hhmmss writes the time itself: 0 <= t < 100 hours, -0 too.
inline bool in_timecode_range(float seconds) {
    return seconds >= 0.0f && seconds < 100.0f * 3600.0f;
}

// Writes a time as hh:mm:ss,mmm into `timecode`, always 12 characters. The
// seconds are rounded after the minutes are taken off, so 59.9996 s is
// "00:00:60,000". A time below 0 is written "00:00:00,000" and one from 100
// hours up "99:59:59,999", so that a re-timed line keeps its width.
void Conv_hhmmss(float seconds, char* timecode);
// The same as a string, for a sync text.
std::string Conv_hhmmss(float seconds);

// The value of a timecode known to be dd:dd:dd,ddd or dd:dd:dd.ddd, its
// minutes and seconds at most 59, as read_timecode reads it: the 12
// characters at `text` are not checked again.
inline float usual_timecode_value(const char* text) {
    const auto digit = [text](std::size_t at) { return static_cast<unsigned>(text[at] - '0'); };
    const unsigned whole_seconds =
        (digit(0) * 10 + digit(1)) * 3600 + (digit(3) * 10 + digit(4)) * 60 + digit(6) * 10 + digit(7);
    const unsigned milliseconds = whole_seconds * 1000 + digit(9) * 100 + digit(10) * 10 + digit(11);
    // The general way sums in doubles and rounds to a float; its two double
    // roundings are too small to move the value across a float rounding
    // boundary, so its value is the float nearest the milliseconds over
    // 1000. No such quotient lies on a boundary or nearer to one than 2^-35
    // of itself, and the product by the double nearest 0.001 is within
    // 2^-52 of it: rounded to a float, it gives that float.
    return static_cast<float>(static_cast<double>(milliseconds) * 0.001);
}

// The two ways behind read_timecode and Conv_hhmmss: the general one, as
// the conversions are defined, and a quick one for the shapes nearly every
// file has, which must give the same bits wherever it gives a result (the
// tests sample that, and `make verify` tries every text and every float of
// the quick ways' domains).
namespace timecode_paths {
std::optional<float> general_read(std::string_view text);
// Only exactly dd:dd:dd,ddd or dd:dd:dd.ddd; no value for any other text.
std::optional<float> quick_read(std::string_view text);
void general_hhmmss(float seconds, char* timecode);
// Only for times in the timecode range; false, writing nothing, otherwise.
bool quick_hhmmss(float seconds, char* timecode);
}  // namespace timecode_paths

// Width of a time line written by the timecodes, "hh:mm:ss,mmm --> hh:mm:ss,mmm",
// and of every Time_Table element.
inline constexpr std::size_t kTimeLineWidth = 29;

// The first arrow of a time line: "-->" or "->", or either with blanks
// before its ">" ("-- >", "- >"); `at` is where it starts, `size` how long
// it is.
struct Arrow {
    std::size_t at = 0;
    std::size_t size = 0;
};
std::optional<Arrow> find_arrow(std::string_view line);

// A time line cut by its fields at its first arrow: `start` is the text
// before the arrow trimmed of spaces and tabs, `end` the word after it (from
// the first character that is no space or tab up to the next space, tab or
// the end of the line), and `rest` everything after that word, byte for
// byte. The views point into the line. No value for a line without an arrow.
struct TimeLineFields {
    std::string_view start;
    std::string_view end;
    std::string_view rest;
};
std::optional<TimeLineFields> fields_at_arrow(std::string_view line);

// The two times of a time line, read by its fields (fields_at_arrow) when
// both are of the timecode form, with `kept_from` where what follows the end
// timecode starts; no value otherwise: a line is never read at fixed
// positions. The times may be non-finite; the caller checks.
struct LineTimes {
    float start = 0.0f;
    float end = 0.0f;
    std::size_t kept_from = 0;
};
std::optional<LineTimes> read_time_line(std::string_view line);

// Whether a line is a full time line: the text before its first arrow and
// the word after it are both times (read_time_line gives them).
bool is_full_time_line(std::string_view line);

// A subtitle's start as a sync point takes it from its time line: the start
// as written when it is of the timecode form, trimmed; otherwise the first
// 12 characters, spaces included. A view into the line.
std::string_view start_time_text(std::string_view line);

}  // namespace cuewright
