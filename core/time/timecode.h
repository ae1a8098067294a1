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
// gives a value; a field beyond the float range gives a non-finite result,
// which the caller must check. Time lines whose times are not of the
// timecode form below are read this way.
float Conv_Single(std::string_view text);

// Reads a text of the timecode form, the way people write times: trimmed of
// spaces and tabs, an optional "-", one or more digits of hours, ":", one or
// two digits of minutes, ":", one or two digits of seconds, and optionally
// "," or "." with one to three digits of fraction ("0:00:05", "1:02:03.4",
// "-00:00:01,500"). The fields are found by that form and summed as
// Conv_Single sums them, the seconds read as the decimal number
// "seconds.fraction", and the value is negated after a "-"; so for
// hh:mm:ss,mmm both readers give the same float. No value for a text not of
// the form; hours of many digits can give a non-finite value.
std::optional<float> read_timecode(std::string_view text);

// Whether Conv_hhmmss writes the time itself: 0 <= t < 100 hours, -0 too.
bool in_timecode_range(float seconds);

// Writes a time as hh:mm:ss,mmm into `timecode`, always 12 characters. The
// seconds are rounded after the minutes are taken off, so 59.9996 s is
// "00:00:60,000". A time below 0 is written "00:00:00,000" and one from 100
// hours up "99:59:59,999", so that a re-timed line keeps its width.
void Conv_hhmmss(float seconds, char* timecode);
// The same as a string, for a sync text.
std::string Conv_hhmmss(float seconds);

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

// The two timecodes of a time line, taken from characters 1-12 and 18-29
// whatever the line holds there; shorter where the line is. Views into the
// line.
struct TimeParts {
    std::string_view start;
    std::string_view end;
};
TimeParts Split_Times(std::string_view line);

// A time line cut by its fields at its first "-->": `start` is the text
// before the arrow trimmed of spaces and tabs, `end` the word after it (from
// the first character that is no space or tab up to the next space, tab or
// the end of the line), and `rest` everything after that word, byte for
// byte. The views point into the line. No value for a line without "-->".
struct TimeLineFields {
    std::string_view start;
    std::string_view end;
    std::string_view rest;
};
std::optional<TimeLineFields> fields_at_arrow(std::string_view line);

// The two times of a time line as the re-timing reads them: by the fields
// (fields_at_arrow) when both are of the timecode form, and then
// `kept_from` is where what follows the end timecode starts; otherwise at
// the fixed positions of Split_Times by Conv_Single, and `kept_from` is the
// line's size. The times may be non-finite; the caller checks.
struct LineTimes {
    float start = 0.0f;
    float end = 0.0f;
    std::size_t kept_from = 0;
};
LineTimes read_time_line(std::string_view line);

// A subtitle's start as a sync point takes it from its time line: the start
// as written when it is of the timecode form, trimmed; otherwise the first
// 12 characters, spaces included. A view into the line.
std::string_view start_time_text(std::string_view line);

}  // namespace cuewright
