#pragma once

#include <string_view>

#include "core/work_state.h"

namespace cuewright {

// The re-timing map, real time = file time x scale + offset, fitted through
// two sync points. The map lives only as its texts, Scale_Text (7 significant
// digits) and Offset_Text (15), and every reader takes the numbers from them.

// Fits the map through (file_start, real_start) and (file_end, real_end),
// given as timecodes in either order, and sets Scale_Text, then Offset_Text.
// The offset sends the mean file time to the mean real time under the scale
// as written, so the rounding of the scale is shared by both sync points.
// Throws Failure, changing neither text, when the file times are equal, a
// sync text reads out of range or the map would overflow a 32-bit float.
void Calc_Sync(WorkState& state, std::string_view real_start, std::string_view file_start,
               std::string_view real_end, std::string_view file_end);

// Re-times the time line in Cur_Line by the map in the work state and writes
// it anew as a 29-character time line; anything after the end timecode is
// dropped. Returns false, leaving Cur_Line as it was, when a time of the line
// or a re-timed time is not finite or is beyond the 32-bit float range.
bool Sync_Line(WorkState& state);

}  // namespace cuewright
