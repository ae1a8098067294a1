#pragma once

#include <string>
#include <string_view>

#include "core/time/sync_texts.h"

namespace cuewright {

// The re-timing map, real time = file time x scale + offset, fitted through
// two sync points. The map lives as its texts, Scale_Text (7 significant
// digits) and Offset_Text (15), and every reader takes the numbers from them.
struct MapTexts {
    std::string scale;
    std::string offset;
};

// Fits the map through (file_start, real_start) and (file_end, real_end),
// given as timecodes in either order, and returns its texts.
// The offset sends the mean file time to the mean real time under the scale
// as written, so the rounding of the scale is shared by both sync points.
// Each text must be a time (read_timecode). Throws Failure, changing neither
// text, when one is blank, is not a time (saying so of minutes or seconds
// beyond 59) or reads out of range (the message names the first such in the
// order Start Real, Start File, End Real, End File, the boxes that hold the
// four texts), when the file times are equal, when the two points lie in a
// different order in real time than in the file (a scale of zero or below),
// or when the map would overflow a float.
MapTexts Calc_Sync(const SyncTexts& texts);

// The map as numbers, read from its texts; a run reads it once, after
// Calc_Sync, rather than on every line.
struct RetimingMap {
    double scale = 1.0;
    double offset = 0.0;
};
RetimingMap retiming_map(const MapTexts& texts);

// What Sync_Line did to a line.
enum class LineRetiming {
    Retimed,
    NotTimes,    // its two sides are not both times: nothing written
    OutOfRange,  // a time is beyond the float range: nothing written
};
struct SyncOutcome {
    LineRetiming result = LineRetiming::Retimed;
    int clamped_times = 0;  // re-timed times written as 00:00:00,000 or 99:59:59,999
};

// Re-times the time line `line` by the map into `retimed`, whose storage is
// reused from line to line. A line whose start and end are times
// (read_time_line, at its first arrow of any form) becomes the two re-timed
// timecodes joined by " --> ", followed byte for byte by whatever followed
// its end time. Any other line is NotTimes: no time of it is guessed. A
// re-timed time below 0 or from 100 hours up is written as the nearest end
// of the timecode range and counted. `retimed` stays as it was unless the
// line is Retimed.
SyncOutcome Sync_Line(std::string_view line, const RetimingMap& map, std::string& retimed);

// Sync_Line for a time line of 29 bytes at `line` already known to be
// "hh:mm:ss,mmm --> hh:mm:ss,mmm", minutes and seconds at most 59: writes
// the 29 bytes of the re-timed line at `retimed` and gives how many times
// were written as an end of the timecode range; kBeyondFloatRange, and
// nothing written, where a re-timed time is beyond the float range. (A
// plain number: an optional one costs the caller a stall reading it back.)
inline constexpr int kBeyondFloatRange = -1;
int sync_usual_time_line(const char* line, const RetimingMap& map, char* retimed);

}  // namespace cuewright
