#pragma once

#include <string_view>

#include "core/files/channels.h"
#include "core/subtitles/work_state.h"

namespace cuewright {

// Moves to the next significant line of channel 1: Aux_Line takes the old
// Cur_Line, Cur_Line the next line that is neither blank nor a comment,
// trimmed. When channel 1 runs out first, At_End becomes true and Cur_Line
// keeps the last line read (or its old value if none was read). Returns
// whether a significant line was found; At_End may have been set by an
// earlier call and so cannot tell.
bool Next_Line(WorkState& state, Channels& channels);

// Reads the next line of channel 2 that is neither empty nor begins with a
// semicolon into Aux_Line, untrimmed. At the end of channel 2 Aux_Line keeps
// the last line read, or its old value. Returns whether a line was found.
bool Next_Time(WorkState& state, Channels& channels);

// Is_Time := Cur_Line is a time line (is_time_line).
void Test_Time_Line(WorkState& state);

// A time line contains both ":" and " --> ".
bool is_time_line(std::string_view line);

// The index test: the whole line is a number: an optional sign, digits with
// at most one decimal point, an optional exponent. "12", "-5", ".5", "1e3"
// pass; "", "1,5", "1 2", "12a" and "&H10" do not.
bool is_index_line(std::string_view line);

}  // namespace cuewright
