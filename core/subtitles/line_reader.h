#pragma once

#include <optional>
#include <string_view>

#include "core/files/line_input.h"

namespace cuewright {

// The line procedures of the commands, each on the lines of one input. A
// line they return is a view that stays valid until the input is read again.

// The next significant line: neither blank nor a comment (";" first),
// trimmed of spaces and tabs. No value once the input runs out.
std::optional<std::string_view> Next_Line(LineInput& input);

// Next_Line, telling in `after_blank` whether a blank line came before the
// line it gives (since the line it gave last), as before an entry's first.
std::optional<std::string_view> next_line_after_blank(LineInput& input, bool& after_blank);

// The next line that is neither empty nor begins with a semicolon,
// untrimmed. No value once the input runs out.
std::optional<std::string_view> Next_Time(LineInput& input);

// Whether a line is a time line: it holds both ":" and " --> ".
bool Test_Time_Line(std::string_view line);

// What is looked for after an index line: a line Test_Time_Line takes, or a
// full time line (is_full_time_line), whatever its arrow.
bool is_time_line(std::string_view line);

// What Synchro takes for a time line after an index line: one with ":" and an
// arrow of any form. Those without two times are copied as written and told,
// so that no time line is dropped for the way its arrow is spelt.
bool is_arrow_time_line(std::string_view line);

}  // namespace cuewright
