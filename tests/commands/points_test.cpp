/*
 * Checks that points_command, given a folder holding sous-titres.srt and a reference subtitle
 * file, finds four sync texts that map file times to real times. Pair generates both files from
 * one list of film subtitles and a known linear map, so the fit can be measured against the truth
 * instead of against stored output. One test hands the texts on to synchro_command and reads the
 * re-timed file back. The others cover a UTF-16 reference, a reference with a cut, and references
 * that must be refused by name.
 */
#include "commands/points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "core/time/retiming.h"
#include "core/time/timecode.h"
#include "matching_pairs.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::Disturbances;
using testing::disturbed_pair;
using testing::failure_of;
using testing::film_subtitles;
using testing::read_file;
using testing::subtitle_file_of;
using testing::SubtitlePair;
using testing::TempFolder;
using testing::write_file;

constexpr LinearMap kFilmToPal{24000.0 / 1001.0 / 25.0, 93.5};

// sous-titres.srt and a reference in another language, made from the same
// lines by `map`, in a folder of their own.
struct Pair {
    TempFolder folder;
    // times.file holds the intervals in file time and times.real the same film in real time; tests
    // compare against the former through the map.
    SubtitlePair times;
    std::filesystem::path reference;

    // The subtitles come from seed and the disturbances from seed + 1, so a test gives the same
    // pair on each run.
    Pair(const LinearMap& map, const Disturbances& disturbances, std::uint32_t seed,
         std::size_t count = 400) {
        times = disturbed_pair(film_subtitles(count, seed), map, disturbances, seed + 1);
        write_file(folder / kSousTitresSrt, subtitle_file_of(times.file, "Line"));
        reference = folder / "référence.srt";
        write_file(reference, subtitle_file_of(times.real, "Γραμμή"));
    }
};

// The largest distance from the true real time, over every subtitle, of the
// map Synchro fits through the four texts.
double largest_miss(const Pair& pair, const SyncTexts& texts, const LinearMap& truth) {
    // The texts go through Calc_Sync, so the loss from writing times as text counts in the miss.
    const RetimingMap map = retiming_map(Calc_Sync(texts));
    double largest = 0.0;
    for (const TimeInterval& t : pair.times.file)
        largest = std::max(largest, std::abs(t.start * map.scale + map.offset - truth(t.start)));
    return largest;
}

TEST(Points, APureMapComesBackWithinAMillisecond) {
    const Pair pair(kFilmToPal, {}, 3);
    const PointsResult result = points_command(pair.folder.path(), pair.reference);
    EXPECT_LE(largest_miss(pair, result.texts, kFilmToPal), 0.001);
    // The file's first and last subtitles, their starts as written.
    EXPECT_EQ(result.texts.file_start, Conv_hhmmss(static_cast<float>(pair.times.file.front().start)));
    EXPECT_EQ(result.texts.file_end, Conv_hhmmss(static_cast<float>(pair.times.file.back().start)));
    // Subtitles are numbered from 1, so the last number equals the count.
    EXPECT_EQ(result.first_subtitle, 1u);
    EXPECT_EQ(result.last_subtitle, pair.times.file.size());
    EXPECT_EQ(result.warning, "");
    EXPECT_EQ(result.summary,
              "Matched 400 of 400 subtitles of sous-titres.srt with 400 of 400 of référence.srt; "
              "after the fit the largest error is 1 ms, the median 0 ms; "
              "scale 0.959041 (23.976 to 25 fps), offset +93.500 s.");
}

// The four texts go to Synchro as they are, which re-times every subtitle to
// within 120 ms of where the film has it.
TEST(Points, ADisturbedPairRetimesEverySubtitleWithin120Milliseconds) {
    // The disturbed starts no longer lie exactly on the map, hence the wider tolerance than in the
    // pure case.
    const Pair pair(kFilmToPal, {0.2, 0.2, 0.1, 0.1, 0.2}, 5);
    const PointsResult result = points_command(pair.folder.path(), pair.reference);
    WorkState state;
    synchro_command(state, pair.folder.path(), result.texts);
    std::vector<double> starts;
    std::istringstream lines(read_file(pair.folder / kTitresDureeSrt));
    // The start time is the first 12 characters of a time line, as in "00:01:02,345"; the
    // dereference relies on it being readable.
    for (std::string line; std::getline(lines, line);)
        if (line.find(" --> ") != std::string::npos) starts.push_back(*read_timecode(line.substr(0, 12)));
    // The loop below indexes both lists by the same i, so unequal sizes must end the test here.
    ASSERT_EQ(starts.size(), pair.times.file.size());
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i], kFilmToPal(pair.times.file[i].start), 0.120) << "subtitle " << i + 1;
}

// UTF-16 with a byte order mark, as Format reads it.
TEST(Points, AReferenceInUtf16IsRead) {
    Pair pair(kFilmToPal, {}, 7, 60);
    std::string utf16 = "\xFF\xFE";
    // A zero byte after each character gives little-endian UTF-16 only for ASCII, which is why the
    // text is "Line" here.
    for (const char c : subtitle_file_of(pair.times.real, "Line")) {
        utf16 += c;
        utf16 += '\0';
    }
    write_file(pair.reference, utf16);
    EXPECT_LE(largest_miss(pair, points_command(pair.folder.path(), pair.reference).texts, kFilmToPal),
              0.001);
}

TEST(Points, ACutIsNamedWithThePartThePointsFit) {
    Pair pair(kFilmToPal, {0.1, 0.1, 0.0, 0.0, 0.2}, 9);
    // Ninety seconds of advertising after the subtitle at two thirds.
    const double cut = kFilmToPal(pair.times.file[pair.times.file.size() * 2 / 3].start) - 0.3;
    std::vector<TimeInterval> real = pair.times.real;
    for (TimeInterval& t : real)
        if (t.start >= cut) t = {t.start + 90.0, t.end + 90.0};
    write_file(pair.reference, subtitle_file_of(real, "Línea"));
    const PointsResult result = points_command(pair.folder.path(), pair.reference);
    // The warning gives the place in file time, not real time; five characters keep the comparison
    // to hours and minutes.
    const std::string near =
        Conv_hhmmss(static_cast<float>(pair.times.file[pair.times.file.size() * 2 / 3].start)).substr(0, 5);
    EXPECT_NE(result.warning.find("No single straight line fits the whole film: near " + near),
              std::string::npos)
        << result.warning;
    EXPECT_NE(result.warning.find("later by 90.0 s"), std::string::npos) << result.warning;
    EXPECT_NE(result.warning.find("The sync points fit the part before"), std::string::npos)
        << result.warning;
}

TEST(Points, RefusesAReferenceItCannotUseAndNamesIt) {
    const Pair pair(kFilmToPal, {}, 11);
    const auto folder = pair.folder.path();
    // Another seed but the same count of 400, so the refusal has to come from the timing and not
    // from the number of subtitles.
    write_file(pair.folder / "other.srt", subtitle_file_of(film_subtitles(400, 999), "Other"));
    write_file(pair.folder / "empty.srt", "");
    struct Case {
        std::string file;
        std::string says;
    };
    // missing.srt is never written, while empty.srt exists without content; the two must fail with
    // different messages.
    for (const Case& c : std::vector<Case>{{"other.srt", "do not match those of sous-titres.srt in " +
                                                             folder.string() + " by their timing"},
                                           {"empty.srt", "holds fewer than two subtitles with a time line"},
                                           {"missing.srt", "missing.srt"}}) {
        const std::string failure = failure_of([&] { points_command(folder, pair.folder / c.file); });
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.file), std::string::npos) << failure;
    }
}

}  // namespace
}  // namespace cuewright
