#pragma once

#include <string>
#include <vector>

namespace cuewright {

// Width of a time line and of every Time_Table element.
inline constexpr std::size_t kTimeLineWidth = 29;

// The one record that every command, the reset and the browser share.
// The tables are 1-based in use: subtitle i lives at index i - 1, and their
// common size is the number of subtitles the last Format runs stored. Both are
// empty until a Format run meets its first subtitle.
struct WorkState {
    bool At_End = false;
    bool Is_Time = false;
    std::string Cur_Line;
    std::string Aux_Line;
    std::string Sub_Text;
    std::string Scale_Text;
    std::string Offset_Text;
    std::vector<std::string> Time_Table;  // each element exactly kTimeLineWidth bytes
    std::vector<std::string> Text_Table;
};

// The work-state half of "Reinit.": flags and texts back to a clean start,
// the identity map in Scale_Text and Offset_Text. The tables stay, so the
// browser keeps showing the last file.
void reset_work_state(WorkState& state);

}  // namespace cuewright
