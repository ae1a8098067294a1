#pragma once

#include <string>
#include <string_view>

namespace cuewright {

// A timecode is the 12-character text hh:mm:ss,mmm; a time held as a number
// is a count of seconds in a 32-bit float, so a time line that goes through
// these conversions keeps every millisecond below 04:33:04,000 (2^14 s) and
// is off by up to half a float spacing above it.

// Reads a timecode field by field at fixed positions: hours from characters
// 1-2, minutes from 4-5, seconds from 7-12, each with Leading_Number after
// every "," became "."; fields are not held to a range ("00:75:00,000" is
// 4500 s) and characters 3, 6 and from 13 on are never looked at. Any text
// gives a value; a field beyond the float range gives a non-finite result,
// which the caller must check.
float Conv_Single(std::string_view text);

// Writes a time as hh:mm:ss,mmm, always 12 characters. The seconds are
// rounded after the minutes are taken off, so 59.9996 s is "00:00:60,000".
// A time below 0 is written "00:00:00,000" and one from 100 hours up
// "99:59:59,999", so that a re-timed line keeps its width.
std::string Conv_hhmmss(float seconds);

// The two timecodes of a time line, taken from characters 1-12 and 18-29
// whatever the line holds there; shorter where the line is.
struct TimeParts {
    std::string start;
    std::string end;
};
TimeParts Split_Times(std::string_view line);

}  // namespace cuewright
