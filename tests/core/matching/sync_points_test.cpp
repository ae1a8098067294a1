/*
 * Builds the subtitles of a made-up film from a seed, derives from them a file and a reference
 * related by a known map, and checks that find_sync_points recovers that map from the start and
 * end times alone. A map takes file time to real time. The suites go from clean pairs to disturbed
 * ones, then to pairs that must be refused and pairs with a cut part of the way through. Accuracy
 * is measured on the map redrawn from the two chosen points after rounding, not on the fitted map
 * itself. The seeds are fixed, so a failure can be repeated.
 */
#include "core/matching/sync_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "matching_pairs.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::Disturbances;
using testing::disturbed_pair;
using testing::film_subtitles;
using testing::SubtitlePair;
using testing::to_millisecond;

constexpr LinearMap kFrameRate{24000.0 / 1001.0 / 25.0, 1.25};

// The map a user gets from the two printed points: the file's start times as
// written, the real ones rounded to the millisecond.
LinearMap map_through_points(const std::vector<TimeInterval>& file, const SyncPoints& points) {
    // The two points must start at different times, since their distance is the divisor below.
    // Rounding moves each real time by up to half a millisecond; between the points the error
    // stays within that, but beyond them it grows with the distance.
    const double file_start = file[points.first].start;
    const double file_end = file[points.last].start;
    const double real_start = to_millisecond(points.map(file_start));
    const double real_end = to_millisecond(points.map(file_end));
    const double scale = (real_end - real_start) / (file_end - file_start);
    // The offset is chosen so that the map passes exactly through the first point.
    return {scale, real_start - scale * file_start};
}

// The largest distance between the map through the points and the true map
// over every subtitle of the file, in seconds.
double largest_miss(const std::vector<TimeInterval>& file, const SyncPoints& points, const LinearMap& truth) {
    const LinearMap found = map_through_points(file, points);
    double largest = 0.0;
    for (const TimeInterval& t : file) largest = std::max(largest, std::abs(found(t.start) - truth(t.start)));
    return largest;
}

// A film's first line can be set later so that a map with a large negative offset still gives real
// times above zero: from 700 s, ten minutes earlier is 100 s, whereas from the default 45 s it
// would be -555 s.
struct MapCase {
    std::string name;
    LinearMap map;
    double first = 45.0;  // the film's first line, seconds
};

const std::vector<MapCase> kMaps = {
    {"Shift", {1.0, 2.5}},
    {"FrameRateFaster", kFrameRate},
    {"FrameRateSlower", {25.0 / (24000.0 / 1001.0), -3.0}},
    {"TenMinutesLater", {1.0, 600.0}},
    {"TenMinutesEarlier", {1.0, -600.0}, 700.0},
    {"SlowestAndLater", {1.1, 431.7}},
    {"FastestAndEarlier", {0.9, -287.2}, 400.0},
    {"OddScale", {1.0317, 77.123}},
};

class PureMap : public ::testing::TestWithParam<MapCase> {};

TEST_P(PureMap, EverySubtitleComesBackWithinAMillisecond) {
    const auto lines = film_subtitles(700, 11, GetParam().first);
    // With empty disturbances the two sides differ by the map alone, which is why the limits below
    // can be as tight as a millisecond.
    const SubtitlePair pair = disturbed_pair(lines, GetParam().map, {}, 12);
    const MatchOutcome outcome = find_sync_points(pair.file, pair.real);
    ASSERT_EQ(outcome.refusal, MatchRefusal::None);
    const SyncPoints& points = outcome.points;
    // The chosen points are the first and last lines, so every other line lies between them and
    // rounding alone accounts for at most half of this limit.
    EXPECT_LE(largest_miss(pair.file, points, GetParam().map), 0.001);
    EXPECT_FALSE(points.cut.has_value());
    // Every line on both sides pairs, the earliest and the latest chosen.
    EXPECT_EQ(points.file_matched, pair.file.size());
    EXPECT_EQ(points.real_matched, pair.real.size());
    EXPECT_LT(points.largest_error, 0.001);
    EXPECT_EQ(pair.file[points.first].start, pair.file.front().start);
    EXPECT_EQ(pair.file[points.last].start, pair.file.back().start);
}

INSTANTIATE_TEST_SUITE_P(Maps, PureMap, ::testing::ValuesIn(kMaps), cuewright::testing::CaseName());

struct DisturbedCase {
    std::string name;
    Disturbances disturbances;
};

// The last value is 0.2 in every set, so the later sets add their missing, merged or split lines
// on top of what the first set tests by itself.
const std::vector<DisturbedCase> kDisturbed = {
    {"Jittered", {0.0, 0.0, 0.0, 0.0, 0.2}},
    {"QuarterMissingFromReference", {0.0, 0.25, 0.0, 0.0, 0.2}},
    {"QuarterMissingFromFile", {0.25, 0.0, 0.0, 0.0, 0.2}},
    {"MergedAndSplit", {0.0, 0.0, 0.15, 0.15, 0.2}},
    {"Everything", {0.2, 0.2, 0.1, 0.1, 0.2}},
};

class DisturbedPair : public ::testing::TestWithParam<DisturbedCase> {};

// Each set of disturbances under every map, with a new film for each.
TEST_P(DisturbedPair, EverySubtitleWithin120Milliseconds) {
    // The count starts at 100 for every set of disturbances and moves on twice per map, once for
    // the film and once for its disturbances. Each set therefore meets the same film seeds, 101,
    // 103 and so on, which makes results comparable between sets.
    std::uint32_t seed = 100;
    for (const MapCase& m : kMaps) {
        SCOPED_TRACE(m.name);
        const auto lines = film_subtitles(600, ++seed, m.first);
        const SubtitlePair pair = disturbed_pair(lines, m.map, GetParam().disturbances, ++seed);
        const MatchOutcome outcome = find_sync_points(pair.file, pair.real);
        ASSERT_EQ(outcome.refusal, MatchRefusal::None);
        EXPECT_LE(largest_miss(pair.file, outcome.points, m.map), 0.120);
        EXPECT_FALSE(outcome.points.cut.has_value());
        EXPECT_LE(outcome.points.largest_error, 0.4);
        EXPECT_GE(outcome.points.file_matched, pair.file.size() / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Disturbances, DisturbedPair, ::testing::ValuesIn(kDisturbed),
                         cuewright::testing::CaseName());

TEST(SyncPoints, AReferenceLackingTheFilmsFirstQuarterStillMatches) {
    const auto lines = film_subtitles(600, 5);
    SubtitlePair pair = disturbed_pair(lines, kFrameRate, {0.0, 0.0, 0.0, 0.0, 0.2}, 6);
    pair.real.erase(pair.real.begin(), pair.real.begin() + 150);
    const MatchOutcome outcome = find_sync_points(pair.file, pair.real);
    ASSERT_EQ(outcome.refusal, MatchRefusal::None);
    EXPECT_LE(largest_miss(pair.file, outcome.points, kFrameRate), 0.120);
    EXPECT_FALSE(outcome.points.cut.has_value());
    // The first 150 lines, 0 to 149, have no counterpart left in the reference, so a first point
    // among them could only be a false pairing.
    EXPECT_GT(pair.file[outcome.points.first].start, pair.file[149].start);
}

// Two files of one film agree on when lines begin more than on how long they
// stay: ends two seconds either way do not hide the match.
TEST(SyncPoints, AReferenceWhoseLinesStayLongerOrShorterStillMatches) {
    SubtitlePair pair = disturbed_pair(film_subtitles(200, 31), kFrameRate, {0.1, 0.1, 0.05, 0.05, 0.2}, 32);
    std::mt19937 random(33);
    std::uniform_real_distribution<double> stay(-2.0, 2.0);
    // Only the ends move; the starts keep the true map. The floor of half a second after the start
    // keeps a short line from ending before it begins.
    for (TimeInterval& t : pair.real) t.end = std::max(t.start + 0.5, to_millisecond(t.end + stay(random)));
    const MatchOutcome outcome = find_sync_points(pair.file, pair.real);
    ASSERT_EQ(outcome.refusal, MatchRefusal::None);
    EXPECT_LE(largest_miss(pair.file, outcome.points, kFrameRate), 0.120);
    EXPECT_FALSE(outcome.points.cut.has_value());
}

// The films come from different seeds, 1 to 6 against 1001 to 1006, so no map truly joins them.
// Several seeds are tried because a chance likeness could appear in one pair and not in another.
TEST(SyncPoints, AnotherFilmIsRefused) {
    const Disturbances everything{0.2, 0.2, 0.1, 0.1, 0.2};
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        const auto file = film_subtitles(600, seed);
        const auto other =
            disturbed_pair(film_subtitles(650, seed + 1000), kFrameRate, everything, seed).real;
        EXPECT_EQ(find_sync_points(file, other).refusal, MatchRefusal::NoMatch) << "seed " << seed;
    }
}

// One line gives a single point, which cannot settle both a scale and an offset. Either side may
// be the short one, and the answer must be TooFew rather than NoMatch.
TEST(SyncPoints, TooFewSubtitlesAreRefused) {
    const auto lines = film_subtitles(10, 3);
    const std::vector<std::vector<TimeInterval>> too_few = {{}, {lines.front()}};
    for (const auto& side : too_few) {
        EXPECT_EQ(find_sync_points(side, lines).refusal, MatchRefusal::TooFew);
        EXPECT_EQ(find_sync_points(lines, side).refusal, MatchRefusal::TooFew);
    }
}

struct CutCase {
    std::string name;
    std::size_t cut_at;  // the first line after the cut
    double step;         // seconds added to the real times from there on
};

const std::vector<CutCase> kCuts = {
    {"AdBreakLate", 420, 95.0},
    {"TwoSecondsEarly", 150, 2.0},
    {"SceneRemovedInTheMiddle", 250, -31.5},
};

class Cut : public ::testing::TestWithParam<CutCase> {};

// The larger part is fitted, and the time named lies at the cut.
TEST_P(Cut, IsFoundAndNamed) {
    const auto lines = film_subtitles(600, 21);
    const CutCase& c = GetParam();
    SubtitlePair pair = disturbed_pair(lines, kFrameRate, {0.1, 0.1, 0.05, 0.05, 0.2}, 22);
    // The cut is placed in real time, because it is the reference that gets shifted. The margin of
    // 0.3 s takes in a line whose disturbed start falls a little before its mapped time.
    const double real_cut = kFrameRate(lines[c.cut_at].start) - 0.3;
    for (TimeInterval& t : pair.real)
        if (t.start >= real_cut) t = {t.start + c.step, t.end + c.step};
    const MatchOutcome outcome = find_sync_points(pair.file, pair.real);
    ASSERT_EQ(outcome.refusal, MatchRefusal::None);
    ASSERT_TRUE(outcome.points.cut.has_value());
    const MapBreak& cut = *outcome.points.cut;
    // Of 600 lines, a cut at 420 leaves the larger part before it, while cuts at 150 and 250 leave
    // it after.
    const bool earlier_larger = c.cut_at > lines.size() / 2;
    EXPECT_EQ(cut.map_fits_earlier, earlier_larger);
    // The step is what the real times gain from the cut onwards, with the same sign whichever part
    // the map fits.
    EXPECT_NEAR(cut.step, c.step, 0.2);
    EXPECT_GE(cut.file_time, lines[c.cut_at].start);
    // Lines can be missing on either side, so the first pair after the cut may come a few lines
    // late; four are allowed.
    EXPECT_LE(cut.file_time, lines[c.cut_at + 4].start);
    // The printed points fit the larger part as well as ever.
    const LinearMap part_map =
        earlier_larger ? kFrameRate : LinearMap{kFrameRate.scale, kFrameRate.offset + c.step};
    const SyncPoints& points = outcome.points;
    EXPECT_LE(std::abs(map_through_points(pair.file, points)(pair.file[points.first].start) -
                       part_map(pair.file[points.first].start)),
              0.120);
    // Both ways are checked: the last point lies before the cut when the earlier part is fitted,
    // and not before it when the later part is.
    EXPECT_EQ(pair.file[points.last].start < lines[c.cut_at].start, earlier_larger);
}

INSTANTIATE_TEST_SUITE_P(Cuts, Cut, ::testing::ValuesIn(kCuts), cuewright::testing::CaseName());

}  // namespace
}  // namespace cuewright
