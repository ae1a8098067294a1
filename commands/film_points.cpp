/*
 * Finds two sync points by matching the speech of a film with the subtitle times of a folder.
 * film_points_command() gets the speech reader as an argument; the one the program uses is kept in
 * a single shared variable, which has to be set before film_speech_reading() is called. A refused
 * match becomes a Failure, any other goes to found_points() with its summary.
 */
#include "commands/film_points.h"

#include <cmath>
#include <stdexcept>

#include "core/files/file_names.h"
#include "core/matching/map_description.h"
#include "core/matching/speech_alignment.h"
#include "core/messages/failure.h"
#include "core/text/numbers.h"
#include "core/text/paths.h"

namespace cuewright {

namespace {

// `share` is a fraction, rounded to a whole percentage: 0.874 gives "87 %".
std::string percent(double share) {
    return std::to_string(std::lround(share * 100.0)) + " %";
}

std::string summary(const SpeechMatch& match, std::size_t subtitles, const std::string& film) {
    const SyncPoints& points = match.points;
    return "Matched " + grouped_count(points.file_matched) + " of " + grouped_count(subtitles) +
           " subtitles of " + kSousTitresSrt + " with " + grouped_count(points.real_matched) + " of the " +
           grouped_count(match.speech_starts) + " starts of speech found in " + film + ": " +
           percent(match.share) + " of the subtitles the film covers, where chance meets " +
           percent(match.chance) + "; after the fit the largest error is " +
           milliseconds(points.largest_error) + ", the median " + milliseconds(points.median_error) + "; " +
           map_description(points.map.scale, points.map.offset) + ".";
}

// Being local to the function, the variable is created at its first use, whichever of the two
// functions below comes first.
SpeechReading& reading() {
    static SpeechReading way;
    return way;
}

}  // namespace

void set_film_speech_reading(SpeechReading way) {
    reading() = std::move(way);
}

const SpeechReading& film_speech_reading() {
    if (!reading()) throw std::logic_error("no way to read a film's speech was given");
    return reading();
}

std::optional<PointsResult> film_points_command(const std::filesystem::path& folder,
                                                const std::filesystem::path& film,
                                                const SpeechReading& read_speech) {
    // The subtitle times come before the film, so a failure to read them ends the run before any
    // work on the film.
    const SubtitleTimes file = sous_titres_times(folder);
    const std::optional<SpeechFrames> speech = read_speech(film);
    // A reader that returns no speech gives an empty result, which keeps this case apart from the
    // Failure of a refused match.
    if (!speech) return std::nullopt;
    const SpeechMatch match = match_speech(file.intervals, *speech);
    if (match.refusal != MatchRefusal::None)
        throw Failure(
            {"The speech of ", path_part(film),
             " does not match the subtitles of " + std::string(kSousTitresSrt) + " in ", path_part(folder),
             ": no re-timing puts the subtitles on its speech clearly better than chance would (" +
                 percent(match.share) + " of them against " + percent(match.chance) +
                 "). It may be another film, a film whose speech is hidden under music or noise, or "
                 "one more than ten minutes off; take the real times from the player instead."});
    return found_points(file, match.points, summary(match, file.intervals.size(), utf8_of(film.filename())));
}

}  // namespace cuewright
