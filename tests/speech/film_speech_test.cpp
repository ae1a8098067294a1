// Films made here: espeak-ng speaks each subtitle's text at the real time a
// known map gives it, under noise and tones like music, muxed with a still
// picture into a film. The speech found in them must give back the map.

#include "speech/film_speech.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "core/matching/speech_alignment.h"
#include "test_support.h"

namespace cuewright {
namespace {

const char* const kWords[] = {"river",    "house",  "morning", "station", "coffee", "friend", "evening",
                              "window",   "garden", "letter",  "money",   "doctor", "winter", "summer",
                              "mountain", "train",  "city",    "music",   "night",  "story"};

struct Scene {
    std::vector<TimeInterval> subtitles;
    std::vector<double> real_starts;
};

// `count` subtitles of a few words each; their speech starts at `map`
// (file time x scale + offset), `step` seconds later from subtitle `cut_at` on.
Scene make_scene(unsigned seed, int count, double scale, double offset, int cut_at = -1, double step = 0.0) {
    std::mt19937 random(seed);
    Scene scene;
    double at = 4.0;
    for (int i = 0; i < count; ++i) {
        const int words = 3 + int(random() % 4);
        const double shown = 0.45 * words + 0.6;
        scene.subtitles.push_back({at, at + shown});
        scene.real_starts.push_back(at * scale + offset + (cut_at >= 0 && i >= cut_at ? step : 0.0));
        at += shown + 1.0 + double(random() % 250) / 100.0;
    }
    return scene;
}

std::filesystem::path make_film(const testing::TempFolder& folder, const std::string& name,
                                const std::vector<double>& spoken_at, unsigned seed) {
    std::mt19937 random(seed);
    std::string plan;
    for (const double at : spoken_at) {
        plan += std::to_string(at);
        for (int w = 3 + int(random() % 4); w > 0; --w) plan += std::string(" ") + kWords[random() % 20];
        plan += "\n";
    }
    testing::write_file(folder / (name + ".plan"), plan);
    const auto film = folder / (name + ".mkv");
    const std::string command = "bash '" CUEWRIGHT_SPEECH_TESTS "/make_film.sh' '" +
                                (folder / (name + ".plan")).string() + "' " +
                                std::to_string(spoken_at.back() + 6.0) + " '" + film.string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make the film: " + command);
    return film;
}

SpeechMatch match_film(const std::filesystem::path& film, const Scene& scene) {
    const auto speech = read_film_speech(film, [](double, double) { return true; });
    if (!speech) throw std::runtime_error("the reading stopped");
    return match_speech(scene.subtitles, *speech);
}

class FilmSpeech : public ::testing::Test {
protected:
    testing::TempFolder folder;
};

TEST_F(FilmSpeech, EverySubtitleWithinAFifthOfASecond) {
    struct Case {
        double scale, offset;
    };
    unsigned seed = 1;
    for (const Case c : {Case{25.0 / (24000.0 / 1001.0), 3.4}, Case{1.0, -2.25}}) {
        const Scene scene = make_scene(seed, 24, c.scale, c.offset);
        const SpeechMatch match =
            match_film(make_film(folder, "film" + std::to_string(seed), scene.real_starts, seed), scene);
        ASSERT_EQ(match.refusal, MatchRefusal::None)
            << "share " << match.share << ", chance " << match.chance;
        for (std::size_t i = 0; i < scene.subtitles.size(); ++i) {
            EXPECT_NEAR(match.points.map(scene.subtitles[i].start), scene.real_starts[i], 0.2)
                << "subtitle " << i + 1;
        }
        EXPECT_FALSE(match.points.cut);
        ++seed;
    }
}

TEST_F(FilmSpeech, OtherSpeechIsRefused) {
    const Scene scene = make_scene(3, 24, 1.0, 0.0);
    const Scene other = make_scene(33, 24, 1.0, 1.5);
    const SpeechMatch match = match_film(make_film(folder, "other", other.real_starts, 4), scene);
    EXPECT_EQ(match.refusal, MatchRefusal::NoMatch) << "share " << match.share << ", chance " << match.chance;
}

TEST_F(FilmSpeech, ACutIsNamed) {
    const Scene scene = make_scene(5, 30, 1.0, 1.0, 18, 5.0);
    const SpeechMatch match = match_film(make_film(folder, "cut", scene.real_starts, 5), scene);
    ASSERT_EQ(match.refusal, MatchRefusal::None);
    const auto& cut = match.points.cut;
    ASSERT_TRUE(cut);
    EXPECT_NEAR(cut->file_time, scene.subtitles[18].start, 10.0);
    EXPECT_NEAR(cut->step, 5.0, 0.3);
    // The points fit the part the message names.
    EXPECT_NEAR(match.points.map.offset, cut->map_fits_earlier ? 1.0 : 6.0, 0.2);
}

}  // namespace
}  // namespace cuewright
