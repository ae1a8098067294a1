/*
 * Pulls subtitles from a SubtitleReader until it has no more, turning each usable time line into
 * an interval and a start text.
 */
#include "core/subtitles/subtitle_times.h"

#include <cmath>

#include "core/subtitles/subtitle_reader.h"
#include "core/time/timecode.h"

namespace cuewright {

SubtitleTimes read_subtitle_times(LineInput& input) {
    SubtitleTimes times;
    SubtitleReader reader(input);
    while (const auto subtitle = reader.next()) {
        const auto line = read_time_line(subtitle->time_line);
        // Skipping before either push keeps the two vectors the same length, index i being one
        // subtitle in both.
        if (!line || !std::isfinite(line->start) || !std::isfinite(line->end)) continue;
        times.intervals.push_back({line->start, line->end});
        times.start_texts.emplace_back(start_time_text(subtitle->time_line));
    }
    return times;
}

}  // namespace cuewright
