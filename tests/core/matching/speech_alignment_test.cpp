// The alignment of subtitles with speech frames made here from a known map:
// each subtitle's speech starts where the map puts it, lasts part of its
// display, and noise adds stray stretches of speech.

#include "core/matching/speech_alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "test_support.h"

namespace cuewright {
namespace {

struct Film {
    std::vector<TimeInterval> subtitles;
    SpeechFrames speech;
    std::vector<double> true_starts;  // each subtitle's real start
};

struct Plan {
    const char* name;
    double scale;
    double offset;
    unsigned seed;
    int count = 60;
    // From this subtitle on, speech comes `step` seconds later: an ad break
    // or a scene added, or when negative a cut.
    int cut_at = -1;
    double step = 0.0;
    // Speech at other times altogether: another film's soundtrack.
    bool other_speech = false;
    // The film's sound ends this share of the way through the subtitles.
    double film_share = 1.0;
};

void PrintTo(const Plan& plan, std::ostream* out) {
    *out << plan.name;
}

Film make_film(const Plan& plan) {
    std::mt19937 random(plan.seed);
    std::uniform_real_distribution<double> gap(0.8, 4.0), length(1.0, 4.0), said(0.5, 0.9), lead(0.02, 0.09);
    Film film;
    std::vector<std::pair<double, double>> spoken;
    double at = 20.0;
    for (int i = 0; i < plan.count; ++i) {
        const double shown = length(random);
        film.subtitles.push_back({at, at + shown});
        double real =
            at * plan.scale + plan.offset + (i >= plan.cut_at && plan.cut_at >= 0 ? plan.step : 0.0);
        film.true_starts.push_back(real);
        spoken.emplace_back(real + lead(random), real + shown * plan.scale * said(random));
        at += shown + gap(random);
    }
    if (plan.cut_at >= 0 && plan.step < 0.0) {
        // A cut: the speech of the subtitles shown in the part cut out is gone.
        const double cut_from = film.true_starts[std::size_t(plan.cut_at)];
        for (int i = 0; i < plan.cut_at; ++i) {
            if (spoken[std::size_t(i)].second > cut_from) spoken[std::size_t(i)] = {0.0, 0.0};
        }
    }
    if (plan.other_speech) {
        spoken.clear();
        for (double t = 3.0; t < at * plan.scale + plan.offset; t += gap(random) + 1.5)
            spoken.emplace_back(t, t + length(random) * 0.7);
    }
    const double end = (at * plan.scale + plan.offset + 10.0) * plan.film_share;
    std::bernoulli_distribution blip(0.002);
    std::size_t next = 0;
    int blip_left = 0;
    for (std::size_t k = 0; double(k) * kSpeechFrameSeconds < end; ++k) {
        const double t = double(k) * kSpeechFrameSeconds;
        while (next < spoken.size() && spoken[next].second <= t) ++next;
        const bool in_speech = next < spoken.size() && spoken[next].first <= t;
        if (blip(random)) blip_left = 5 + int(random() % 25);
        film.speech.add(in_speech || blip_left-- > 0);
    }
    film.speech.finish();
    return film;
}

double worst_error(const Film& film, const SpeechMatch& match) {
    double worst = 0.0;
    for (std::size_t i = 0; i < film.subtitles.size(); ++i) {
        if (film.true_starts[i] >= film.speech.seconds()) continue;
        worst = std::max(worst, std::abs(match.points.map(film.subtitles[i].start) - film.true_starts[i]));
    }
    return worst;
}

class SpeechMatched : public ::testing::TestWithParam<Plan> {};

TEST_P(SpeechMatched, WithinATenthOfASecondAtEverySubtitle) {
    const Plan& plan = GetParam();
    const Film film = make_film(plan);
    const SpeechMatch match = match_speech(film.subtitles, film.speech);
    ASSERT_EQ(match.refusal, MatchRefusal::None) << "share " << match.share << ", chance " << match.chance;
    EXPECT_LT(worst_error(film, match), 0.1);
    EXPECT_GT(match.share, 0.8);
    EXPECT_LT(match.chance, 0.3);
    const SyncPoints& points = match.points;
    EXPECT_FALSE(points.cut);
    EXPECT_EQ(points.file_matched, points.real_matched);
    EXPECT_LT(points.median_error, 0.05);
    EXPECT_LE(points.largest_error, 0.25);
    // The two points lie far apart: among the first and the last few lines
    // the film holds.
    std::size_t last_in_film = 0;
    while (last_in_film + 1 < film.true_starts.size() &&
           film.true_starts[last_in_film + 1] < film.speech.seconds())
        ++last_in_film;
    EXPECT_LT(points.first, 4U);
    EXPECT_GE(points.last + 4, last_in_film);
}

INSTANTIATE_TEST_SUITE_P(Maps, SpeechMatched,
                         ::testing::Values(Plan{"Same", 1.0, 0.0, 1}, Plan{"Shifted", 1.0, 73.25, 2},
                                           Plan{"ShiftedBack", 1.0, -9.5, 3},
                                           Plan{"Film24To25", 24.0 / 25.0, 4.0, 4},
                                           Plan{"Film25To23976", 25.0 / (24000.0 / 1001.0), -2.0, 5},
                                           Plan{"Ntsc", 1001.0 / 1000.0, 1.5, 6},
                                           Plan{"FilmEndsEarly", 1.0, 3.0, 7, 80, -1, 0.0, false, 0.6},
                                           Plan{"FewSubtitles", 1.0, 12.0, 8, 12}),
                         testing::CaseName());

TEST(SpeechAlignment, OtherSpeechIsRefused) {
    for (unsigned seed = 10; seed < 16; ++seed) {
        const Film film = make_film(Plan{"Other", 1.0, 5.0, seed, 60, -1, 0.0, true});
        const SpeechMatch match = match_speech(film.subtitles, film.speech);
        EXPECT_EQ(match.refusal, MatchRefusal::NoMatch)
            << "seed " << seed << ": share " << match.share << ", chance " << match.chance;
    }
}

TEST(SpeechAlignment, NoSpeechOrTooFewSubtitlesIsRefused) {
    const Film film = make_film(Plan{"Some", 1.0, 0.0, 20, 30});
    EXPECT_EQ(match_speech({}, film.speech).refusal, MatchRefusal::TooFew);
    EXPECT_EQ(match_speech({film.subtitles[0]}, film.speech).refusal, MatchRefusal::TooFew);
    EXPECT_EQ(match_speech(film.subtitles, SpeechFrames()).refusal, MatchRefusal::NoMatch);
    // A film all silence, and one all speech: no start of speech at all.
    for (const bool speech : {false, true}) {
        SpeechFrames frames;
        for (int k = 0; k < 30000; ++k) frames.add(speech);
        frames.finish();
        EXPECT_EQ(match_speech(film.subtitles, frames).refusal, MatchRefusal::NoMatch) << speech;
    }
}

TEST(SpeechAlignment, ACutIsNamed) {
    struct Case {
        int cut_at;
        double step;
    };
    for (const Case c : {Case{25, 4.0}, Case{40, -6.5}, Case{12, 30.0}}) {
        const Film film = make_film(Plan{"Cut", 1.0, 2.0, 30, 60, c.cut_at, c.step});
        const SpeechMatch match = match_speech(film.subtitles, film.speech);
        ASSERT_EQ(match.refusal, MatchRefusal::None);
        const auto& cut = match.points.cut;
        ASSERT_TRUE(cut) << "cut at " << c.cut_at;
        // Named within a few lines: the subtitles of a scene cut out, or
        // whose speech a noise hides, fit neither side.
        EXPECT_NEAR(cut->file_time, film.subtitles[std::size_t(c.cut_at)].start, 10.0);
        EXPECT_NEAR(cut->step, c.step, 0.3);
        // The found map fits the larger part.
        EXPECT_EQ(cut->map_fits_earlier, c.cut_at > 30);
    }
}

}  // namespace
}  // namespace cuewright
