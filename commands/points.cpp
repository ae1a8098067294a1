#include "commands/points.h"

#include <cmath>
#include <string>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/files/input_file.h"
#include "core/matching/map_description.h"
#include "core/matching/sync_points.h"
#include "core/messages/failure.h"
#include "core/subtitles/subtitle_times.h"
#include "core/text/numbers.h"
#include "core/text/paths.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;

SubtitleTimes reference_times(const std::filesystem::path& reference) {
    InputFile file(reference.parent_path(), utf8_of(reference.filename()),
                   "Give the path of a subtitle file in time with the film.");
    LineInput input([&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); });
    return read_subtitle_times(input);
}

std::string real_timecode(double seconds) {
    return Conv_hhmmss(static_cast<float>(std::round(seconds * 1000.0) / 1000.0));
}

// hh:mm:ss, for a place in the film.
std::string clock_time(double seconds) {
    return Conv_hhmmss(static_cast<float>(std::floor(seconds))).substr(0, 8);
}

std::string milliseconds(double seconds) {
    return std::to_string(static_cast<long>(std::lround(seconds * 1000.0))) + " ms";
}

std::string summary(const SyncPoints& points, std::size_t file_count, std::size_t reference_count,
                    const std::string& reference_name) {
    return "Matched " + std::to_string(points.file_matched) + " of " + std::to_string(file_count) +
           " subtitles of " + kSousTitresSrt + " with " + std::to_string(points.real_matched) + " of " +
           std::to_string(reference_count) + " of " + reference_name +
           "; after the fit the largest error is " + milliseconds(points.largest_error) + ", the median " +
           milliseconds(points.median_error) + "; " + map_description(points.map.scale, points.map.offset) +
           ".";
}

std::string cut_warning(const MapBreak& cut) {
    const std::string at = clock_time(cut.file_time);
    return std::string("No single straight line fits the whole film: near ") + at + " in " + kSousTitresSrt +
           " the real times jump " + (cut.step > 0 ? "later" : "earlier") + " by " +
           fixed_text(std::abs(cut.step), 1) + " s (a cut or an ad break). The sync points fit the part " +
           (cut.map_fits_earlier ? "before " : "from ") + at + (cut.map_fits_earlier ? "" : " on") +
           "; two sync points cannot mend both parts, so re-time the other part on its own.";
}

}  // namespace

PointsResult points_command(const std::filesystem::path& folder, const std::filesystem::path& reference) {
    SubtitleTimes file;
    {
        Channels channels(folder);
        channels.open_read(kInput, kSousTitresSrt);
        file = read_subtitle_times(channels.input(kInput));
        channels.close(kInput);
    }
    const SubtitleTimes real = reference_times(reference);
    const std::string reference_name = utf8_of(reference.filename());
    if (file.intervals.size() < 2)
        throw Failure({std::string(kSousTitresSrt) + " in ", path_part(folder),
                       " holds fewer than two subtitles with a time line, so no sync points can be found in "
                       "it. Run Build first, or check that file."});
    if (real.intervals.size() < 2)
        throw Failure({"No sync points can be found from ", path_part(reference),
                       ": it holds fewer than two subtitles with a time line. Give a SubRip subtitle file "
                       "in time with the film."});
    const MatchOutcome outcome = find_sync_points(file.intervals, real.intervals);
    if (outcome.refusal != MatchRefusal::None) {
        const std::string mismatch = " do not match those of " + std::string(kSousTitresSrt) + " in ";
        const std::string advice =
            " by their timing: no re-timing lines them up better than chance would. It is likely another "
            "film, or another cut of it; give a subtitle file in time with your copy of the film.";
        throw Failure({"The subtitles of ", path_part(reference), mismatch, path_part(folder), advice});
    }

    const SyncPoints& points = outcome.points;
    PointsResult result;
    const double file_start = file.intervals[points.first].start;
    const double file_end = file.intervals[points.last].start;
    result.texts = {real_timecode(points.map(file_start)), file.start_texts[points.first],
                    real_timecode(points.map(file_end)), file.start_texts[points.last]};
    result.first_subtitle = points.first + 1;
    result.last_subtitle = points.last + 1;
    result.summary = summary(points, file.intervals.size(), real.intervals.size(), reference_name);
    if (points.cut) result.warning = cut_warning(*points.cut);
    return result;
}

}  // namespace cuewright
