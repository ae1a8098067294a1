#pragma once

#include <string>
#include <vector>

#include "core/files/line_input.h"
#include "core/matching/time_interval.h"

namespace cuewright {

// A subtitle file's subtitles as times: each one's start and end in seconds,
// through the 32-bit floats every time is read into, and its start as a sync
// point takes it from its time line (start_time_text), in the file's order.
struct SubtitleTimes {
    std::vector<TimeInterval> intervals;
    std::vector<std::string> start_texts;
};

// Reads the subtitles with text as Format reads them (SubtitleReader), their
// times as the re-timing reads a time line (read_time_line); a subtitle whose
// time line holds no two times, or whose time is not finite, is left out.
SubtitleTimes read_subtitle_times(LineInput& input);

}  // namespace cuewright
