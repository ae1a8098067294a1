#include "commands/film_points.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/matching/speech_alignment.h"
#include "core/messages/failure.h"
#include "core/subtitles/line_reader.h"
#include "core/text/numbers.h"
#include "core/text/paths.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;

struct FileSubtitles {
    std::vector<TimeInterval> intervals;
    std::vector<std::string> start_texts;
};

// The subtitles of sous-titres.srt as Synchro finds them: an index line,
// then a time line, its times read as the re-timing reads them.
FileSubtitles read_subtitles(const std::filesystem::path& folder) {
    Channels channels(folder);
    channels.open_read(kInput, kSousTitresSrt);
    LineInput& input = channels.input(kInput);
    FileSubtitles file;
    while (const auto line = Next_Line(input)) {
        if (!is_number_text(*line)) continue;
        const auto time_line = Next_Line(input);
        if (!time_line) break;
        if (!Test_Time_Line(*time_line)) continue;
        const LineTimes times = read_time_line(*time_line);
        if (!std::isfinite(times.start) || !std::isfinite(times.end)) continue;
        file.intervals.push_back({times.start, times.end});
        file.start_texts.emplace_back(start_time_text(*time_line));
    }
    channels.close(kInput);
    return file;
}

std::string real_timecode(double seconds) {
    return Conv_hhmmss(static_cast<float>(std::round(seconds * 1000.0) / 1000.0));
}

// A number with `decimals` decimals and a ".", whatever the locale.
std::string fixed_decimals(double value, int decimals, bool sign) {
    long long unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    const long long scaled = std::llround(std::abs(value) * double(unit));
    const std::string fraction = std::to_string(scaled % unit);
    const std::string sign_text = value < 0 && scaled != 0 ? "-" : sign ? "+" : "";
    return sign_text + std::to_string(scaled / unit) + "." +
           std::string(std::size_t(decimals) - fraction.size(), '0') + fraction;
}

std::string milliseconds(double seconds) {
    return std::to_string(std::lround(seconds * 1000.0)) + " ms";
}

std::string percent(double share) {
    return std::to_string(std::lround(share * 100.0)) + " %";
}

std::string summary(const SpeechMatch& match, std::size_t subtitles, const std::string& film) {
    const SyncPoints& points = match.points;
    return "Matched " + std::to_string(points.file_matched) + " of " + std::to_string(subtitles) +
           " subtitles of " + kSousTitresSrt + " with " + std::to_string(points.real_matched) + " of the " +
           std::to_string(match.speech_starts) + " starts of speech found in " + film + ": " +
           percent(match.share) + " of the subtitles the film covers, where chance meets " +
           percent(match.chance) + "; after the fit the largest error is " +
           milliseconds(points.largest_error) + ", the median " + milliseconds(points.median_error) +
           "; scale " + fixed_decimals(points.map.scale, 6, false) + ", offset " +
           fixed_decimals(points.map.offset, 3, true) + " s.";
}

// hh:mm:ss, for a place in the film.
std::string clock_time(double seconds) {
    return Conv_hhmmss(static_cast<float>(std::floor(seconds))).substr(0, 8);
}

std::string cut_warning(const MapBreak& cut) {
    const std::string at = clock_time(cut.file_time);
    return std::string("No single straight line fits the whole film: near ") + at + " in " + kSousTitresSrt +
           " the real times jump " + (cut.step > 0 ? "later" : "earlier") + " by " +
           fixed_decimals(std::abs(cut.step), 1, false) +
           " s (a cut or an ad break). The sync points fit the part " +
           (cut.map_fits_earlier ? "before " : "from ") + at + (cut.map_fits_earlier ? "" : " on") +
           "; two sync points cannot mend both parts, so re-time the other part on its own.";
}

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

std::optional<FilmPoints> film_points_command(const std::filesystem::path& folder,
                                              const std::filesystem::path& film,
                                              const SpeechReading& read_speech) {
    const FileSubtitles file = read_subtitles(folder);
    if (file.intervals.size() < 2)
        throw Failure({std::string(kSousTitresSrt) + " in ", path_part(folder),
                       " holds fewer than two subtitles with a time line, so no sync points can be found in "
                       "it. Run Build first, or check that file."});
    const std::optional<SpeechFrames> speech = read_speech(film);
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
    const SyncPoints& points = match.points;
    FilmPoints result;
    const double file_start = file.intervals[points.first].start;
    const double file_end = file.intervals[points.last].start;
    result.texts = {real_timecode(points.map(file_start)), file.start_texts[points.first],
                    real_timecode(points.map(file_end)), file.start_texts[points.last]};
    result.first_subtitle = points.first + 1;
    result.last_subtitle = points.last + 1;
    result.summary = summary(match, file.intervals.size(), utf8_of(film.filename()));
    if (points.cut) result.warning = cut_warning(*points.cut);
    return result;
}

}  // namespace cuewright
