#pragma once

#include <string_view>

#include "core/sync_texts.h"
#include "core/work_state.h"

namespace cuewright {

// The re-timing map, real time = file time x scale + offset, fitted through
// two sync points. The map lives only as its texts, Scale_Text (7 significant
// digits) and Offset_Text (15), and every reader takes the numbers from them.

// Fits the map through (file_start, real_start) and (file_end, real_end),
// given as timecodes in either order, and sets Scale_Text, then Offset_Text.
// The offset sends the mean file time to the mean real time under the scale
// as written, so the rounding of the scale is shared by both sync points.
// Each text must be of the timecode form (read_timecode). Throws Failure,
// changing neither text, when one is not or reads out of range (the message
// names the first such in the order Start Real, Start File, End Real, End
// File, the boxes that hold the four texts), when the file times are equal,
// when the two points lie in a different order in real time than in the
// file (a scale of zero or below), or when the map would overflow a float.
void Calc_Sync(WorkState& state, const SyncTexts& texts);

// The map as numbers, read from Scale_Text and Offset_Text; a run reads it
// once, after Calc_Sync, rather than on every line.
struct RetimingMap {
    double scale = 1.0;
    double offset = 0.0;
};
RetimingMap retiming_map(const WorkState& state);

// What Sync_Line did to the line in Cur_Line.
struct SyncOutcome {
    bool retimed = false;   // false: a time is beyond the float range; Cur_Line as it was
    int clamped_times = 0;  // re-timed times written as 00:00:00,000 or 99:59:59,999
};

// Re-times the time line in Cur_Line by the map in the work state. A line
// whose start and end are of the timecode form (split_time_fields) becomes
// the two re-timed timecodes joined by " --> ", followed byte for byte by
// whatever followed its end timecode. Any other line is read at the fixed
// positions of Split_Times and becomes a 29-character time line, dropping
// everything after its end timecode. A re-timed time below 0 or from 100
// hours up is written as the nearest end of the timecode range and counted.
// Not retimed, leaving Cur_Line as it was, when a time of the line or a
// re-timed time is not finite or is beyond the 32-bit float range. The line
// is rewritten where it lies, in the storage it has.
SyncOutcome Sync_Line(WorkState& state, const RetimingMap& map);
// The same by the map that the work state's texts give now.
SyncOutcome Sync_Line(WorkState& state);

}  // namespace cuewright
