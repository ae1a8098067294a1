// Films made here: espeak-ng speaks each subtitle's text at the real time a
// known map gives it, under noise and tones like music, muxed with a still
// picture into a film. cuewright-cli finds the sync points in their speech.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>

#include "core/time/timecode.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// Make_scene picks from this list with random() % 20, so the list must keep 20 entries or that
// number must change with it.
const char* const kWords[] = {"river",    "house",  "morning", "station", "coffee", "friend", "evening",
                              "window",   "garden", "letter",  "money",   "doctor", "winter", "summer",
                              "mountain", "train",  "city",    "music",   "night",  "story"};

// Rounds to whole milliseconds while still in double, before the value is narrowed to the float
// that Conv_hhmmss is handed. Make_scene rounds file_starts the same way, so the written times and
// the remembered ones agree.
std::string timecode(double seconds) {
    return Conv_hhmmss(float(std::round(seconds * 1000.0) / 1000.0));
}

// The text must be a time that read_timecode accepts, because its result is dereferenced without a
// check.
double seconds_of(const std::string& timecode_text) {
    return double(*read_timecode(timecode_text));
}

// `count` subtitles of a few words each in sous-titres.srt, and the film:
// their speech starts at file time x scale + offset, `step` seconds later
// from subtitle `cut_at` on; or, with `other`, the speech of another film.
struct Scene {
    // Rounded to the millisecond, as the subtitle file shows them, so that a time printed by the
    // program can be looked up here by equality.
    std::vector<double> file_starts;
    // Parallel to file_starts: index i is subtitle i + 1 in both.
    std::vector<double> real_starts;
    std::filesystem::path film;
};

// The same seed gives the same scene with any standard library, since the output of std::mt19937
// is fixed by the standard and is reduced with % rather than through a distribution.
Scene make_scene(const TempFolder& folder, unsigned seed, int count, double scale, double offset,
                 int cut_at = -1, double step = 0.0, bool other = false) {
    // The other film's gaps come from a generator of their own, so drawing them changes neither
    // the words nor the times of the subtitles.
    std::mt19937 random(seed), elsewhere(seed + 1000);
    Scene scene;
    double other_at = 5.0;  // the other film's speech, timed on its own
    std::string srt, plan;
    double at = 4.0;
    for (int i = 0; i < count; ++i) {
        const int words = 3 + int(random() % 4);
        // Three to six words give 1.95 to 3.3 seconds on screen.
        const double shown = 0.45 * words + 0.6;
        std::string text;
        for (int w = 0; w < words; ++w) text += std::string(w ? " " : "") + kWords[random() % 20];
        scene.file_starts.push_back(std::round(at * 1000.0) / 1000.0);
        // A negative cut_at means no cut. With scale 1 and offset -2.25 the first subtitle, at 4.0
        // in the file, is spoken at 1.75, still after the film begins.
        scene.real_starts.push_back(scene.file_starts.back() * scale + offset +
                                    (cut_at >= 0 && i >= cut_at ? step : 0.0));
        srt += std::to_string(i + 1) + "\r\n" + timecode(at) + " --> " + timecode(at + shown) + "\r\n" +
               text + "\r\n\r\n";
        // With `other` the words stay the same and only their times differ, so a refusal has to
        // come from the timing.
        plan += std::to_string(other ? other_at : scene.real_starts.back()) + " " + text + "\n";
        other_at += shown + 1.0 + double(elsewhere() % 250) / 100.0;
        // The pause after each subtitle is 1.0 to 3.49 seconds, so no two overlap.
        at += shown + 1.0 + double(random() % 250) / 100.0;
    }
    write_file(folder / "sous-titres.srt", srt);
    write_file(folder / "speech.plan", plan);
    scene.film = folder / "film.mkv";
    const std::string command =
        "bash '" CUEWRIGHT_SPEECH_TESTS "/make_film.sh' '" + (folder / "speech.plan").string() + "' " +
        std::to_string(scene.real_starts.back() + 8.0) + " '" + scene.film.string() + "'";
    // Stops the test here, because without a film every later check would fail for a misleading
    // reason.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("cannot make the film: " + command);
    return scene;
}

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// cuewright-cli run in `folder` with `arguments`.
CliRun cli(const std::filesystem::path& folder, const std::string& arguments) {
    // Running inside the folder lets the arguments use bare file names. Standard input is
    // /dev/null, so a question from the program would meet the end of input instead of hanging the
    // test.
    const std::string command =
        "cd '" + folder.string() + "' && '" CUEWRIGHT_CLI "' " + arguments + " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code. A shell that did not exit normally
    // gives -1, which matches neither the 0 nor the 1 the tests expect.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(folder / "out.txt"),
            read_file(folder / "err.txt")};
}

// The start times of titres-durée.srt, in order.
std::vector<double> retimed_starts(const TempFolder& folder) {
    // The literal is split because a hex escape takes every hex digit that follows: the "e" after
    // \xa9 would otherwise become part of it.
    std::istringstream lines(read_file(folder / "titres-dur\xc3\xa9"
                                                "e.srt"));
    std::vector<double> starts;
    for (std::string line; std::getline(lines, line);) {
        // Twelve characters are exactly one hh:mm:ss,mmm, the start time before the arrow.
        if (line.find(" --> ") != std::string::npos) starts.push_back(seconds_of(line.substr(0, 12)));
    }
    return starts;
}

TEST(FilmSpeech, EverySubtitleWithinAFifthOfASecond) {
    struct Case {
        double scale, offset;
    };
    unsigned seed = 1;
    // One case stretches the times by about 1.0427 and delays them, the other only moves them
    // earlier.
    for (const Case c : {Case{25.0 / (24000.0 / 1001.0), 3.4}, Case{1.0, -2.25}}) {
        TempFolder folder;
        const Scene scene = make_scene(folder, seed++, 24, c.scale, c.offset);
        const CliRun points = cli(folder.path(), "points --film film.mkv");
        ASSERT_EQ(points.status, 0) << points.err;
        EXPECT_EQ(points.err, "");
        // One line, the four times synchro takes, the file times as written.
        std::istringstream line(points.out);
        std::string real_start, file_start, real_end, file_end, rest;
        line >> real_start >> file_start >> real_end >> file_end;
        EXPECT_FALSE(line >> rest);
        EXPECT_EQ(points.out.back(), '\n');
        // A time that is no subtitle's start gives file_starts.size(), which the ASSERT_LT checks
        // below catch before the index is used on real_starts.
        const auto file_index = [&](const std::string& text) {
            return std::find(scene.file_starts.begin(), scene.file_starts.end(),
                             std::round(seconds_of(text) * 1000) / 1000) -
                   scene.file_starts.begin();
        };
        ASSERT_LT(std::size_t(file_index(file_start)), scene.file_starts.size()) << file_start;
        ASSERT_LT(std::size_t(file_index(file_end)), scene.file_starts.size()) << file_end;
        EXPECT_NEAR(seconds_of(real_start), scene.real_starts[std::size_t(file_index(file_start))], 0.2);
        EXPECT_NEAR(seconds_of(real_end), scene.real_starts[std::size_t(file_index(file_end))], 0.2);

        // No points are passed, so synchro has to find them in the film itself before it retimes
        // the file.
        const CliRun synchro = cli(folder.path(), "-v synchro --film film.mkv");
        ASSERT_EQ(synchro.status, 0) << synchro.err;
        EXPECT_NE(synchro.out.find("points: Matched "), std::string::npos) << synchro.out;
        const std::vector<double> starts = retimed_starts(folder);
        ASSERT_EQ(starts.size(), scene.real_starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i], scene.real_starts[i], 0.2) << "subtitle " << i + 1;
    }
}

TEST(FilmSpeech, OtherSpeechIsRefused) {
    TempFolder folder;
    make_scene(folder, 3, 24, 1.0, 0.0, -1, 0.0, true);
    const CliRun points = cli(folder.path(), "points --film film.mkv");
    EXPECT_EQ(points.status, 1);
    EXPECT_EQ(points.out, "");
    EXPECT_NE(points.err.find("film.mkv does not match the subtitles of sous-titres.srt"), std::string::npos)
        << points.err;
}

TEST(FilmSpeech, ACutIsNamed) {
    TempFolder folder;
    // Index 18 is the nineteenth subtitle; from there on the speech comes 5 seconds later.
    const Scene scene = make_scene(folder, 5, 30, 1.0, 1.0, 18, 5.0);
    const CliRun points = cli(folder.path(), "points --film film.mkv");
    // A cut does not make the command fail: it still exits with 0 and names the break on its error
    // output.
    ASSERT_EQ(points.status, 0) << points.err;
    const auto near = points.err.find("near ");
    ASSERT_NE(near, std::string::npos) << points.err;
    // Named within a few lines of the first subtitle after the break.
    EXPECT_NEAR(seconds_of(points.err.substr(near + 5, 8) + ",000"), scene.file_starts[18], 10.0)
        << points.err;
    EXPECT_NE(points.err.find("jump later by 5.0 s"), std::string::npos) << points.err;
}

}  // namespace
}  // namespace cuewright
