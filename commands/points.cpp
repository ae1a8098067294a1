/*
 * Finds sync points for sous-titres.srt by matching its subtitle times with those of a reference
 * file. Both files are reduced to SubtitleTimes, find_sync_points is given only their intervals,
 * and found_points turns an accepted match into the result. A failure at one stage ends the
 * command before the next begins, so the points are used only when the match was not refused.
 */
#include "commands/points.h"

#include <string>

#include "core/files/file_names.h"
#include "core/files/input_file.h"
#include "core/matching/map_description.h"
#include "core/matching/sync_points.h"
#include "core/messages/failure.h"
#include "core/subtitles/subtitle_times.h"
#include "core/text/numbers.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

SubtitleTimes reference_times(const std::filesystem::path& reference) {
    // The path is split into its folder and file name for InputFile; a bare file name leaves the
    // folder part empty.
    InputFile file(reference.parent_path(), utf8_of(reference.filename()),
                   "Give the path of a subtitle file in time with the film.");
    // The lambda holds file by reference, so file must outlive input; declared first, it is
    // destroyed last.
    LineInput input([&file](char* buffer, std::size_t capacity) { return file.read(buffer, capacity); });
    return read_subtitle_times(input);
}

std::string summary(const SyncPoints& points, std::size_t file_count, std::size_t reference_count,
                    const std::string& reference_name) {
    return "Matched " + grouped_count(points.file_matched) + " of " + grouped_count(file_count) +
           " subtitles of " + kSousTitresSrt + " with " + grouped_count(points.real_matched) + " of " +
           grouped_count(reference_count) + " of " + reference_name +
           "; after the fit the largest error is " + milliseconds(points.largest_error) + ", the median " +
           milliseconds(points.median_error) + "; " + map_description(points.map.scale, points.map.offset) +
           ".";
}

}  // namespace

PointsResult points_command(const std::filesystem::path& folder, const std::filesystem::path& reference) {
    // Read first, so a fault in sous-titres.srt is told before the reference is opened.
    const SubtitleTimes file = sous_titres_times(folder);
    const SubtitleTimes real = reference_times(reference);
    const std::string reference_name = utf8_of(reference.filename());
    if (real.intervals.size() < 2)
        throw Failure({"No sync points can be found from ", path_part(reference),
                       ": it holds fewer than two subtitles with a time line. Give a SubRip subtitle file "
                       "in time with the film."});
    // The order of the arguments matters: found_points later uses points.first and points.last as
    // indexes into file, which is passed first here.
    const MatchOutcome outcome = find_sync_points(file.intervals, real.intervals);
    if (outcome.refusal != MatchRefusal::None) {
        const std::string mismatch = " do not match those of " + std::string(kSousTitresSrt) + " in ";
        const std::string advice =
            " by their timing: no re-timing lines them up better than chance would. It is likely another "
            "film, or another cut of it; give a subtitle file in time with your copy of the film.";
        throw Failure({"The subtitles of ", path_part(reference), mismatch, path_part(folder), advice});
    }
    const SyncPoints& points = outcome.points;
    return found_points(file, points,
                        summary(points, file.intervals.size(), real.intervals.size(), reference_name));
}

}  // namespace cuewright
