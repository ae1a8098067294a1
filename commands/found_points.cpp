/*
 * Reads sous-titres.srt into subtitle times and turns sync points matched on them into the texts,
 * numbers and warning of a PointsResult. The two steps share one SubtitleTimes: the points hold
 * indexes into its intervals and start_texts, so found_points must be given the same times the
 * matching used.
 */
#include "commands/found_points.h"

#include <cmath>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "core/text/numbers.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;

std::string real_timecode(double seconds) {
    return Conv_hhmmss(static_cast<float>(std::round(seconds * 1000.0) / 1000.0));
}

// hh:mm:ss, for a place in the film.
std::string clock_time(double seconds) {
    // Floored, not rounded: 3725.9 gives 01:02:05.
    return Conv_hhmmss(static_cast<float>(std::floor(seconds))).substr(0, 8);
}

// The sign of the step picks the word and its size is printed without it: a step of -12.5 reads as
// earlier by 12.5 s.
std::string cut_warning(const MapBreak& cut) {
    const std::string at = clock_time(cut.file_time);
    return std::string("No single straight line fits the whole film: near ") + at + " in " + kSousTitresSrt +
           " the real times jump " + (cut.step > 0 ? "later" : "earlier") + " by " +
           fixed_text(std::abs(cut.step), 1) + " s (a cut or an ad break). The sync points fit the part " +
           (cut.map_fits_earlier ? "before " : "from ") + at + (cut.map_fits_earlier ? "" : " on") +
           "; two sync points cannot mend both parts, so re-time the other part on its own.";
}

}  // namespace

SubtitleTimes sous_titres_times(const std::filesystem::path& folder) {
    SubtitleTimes file;
    {
        Channels channels(folder);
        channels.open_read(kInput, kSousTitresSrt);
        file = read_subtitle_times(channels.input(kInput));
        channels.close(kInput);
    }
    if (file.intervals.size() < 2)
        throw Failure({std::string(kSousTitresSrt) + " in ", path_part(folder),
                       " holds fewer than two subtitles with a time line, so no sync points can be found in "
                       "it. Run Build first, or check that file."});
    return file;
}

PointsResult found_points(const SubtitleTimes& file, const SyncPoints& points, std::string summary) {
    PointsResult result;
    // Both points are subtitle starts: the end point is where subtitle points.last begins, not
    // where it ends.
    const double file_start = file.intervals[points.first].start;
    const double file_end = file.intervals[points.last].start;
    result.texts = {real_timecode(points.map(file_start)), file.start_texts[points.first],
                    real_timecode(points.map(file_end)), file.start_texts[points.last]};
    result.first_subtitle = points.first + 1;
    result.last_subtitle = points.last + 1;
    result.summary = std::move(summary);
    if (points.cut) result.warning = cut_warning(*points.cut);
    return result;
}

// Rounds to the nearest millisecond, so 0.0124 gives "12 ms" and 0.0004 gives "0 ms".
std::string milliseconds(double seconds) {
    return std::to_string(static_cast<long>(std::lround(seconds * 1000.0))) + " ms";
}

}  // namespace cuewright
