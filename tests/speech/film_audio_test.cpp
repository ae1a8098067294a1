// Decoding a film's sound through ffmpeg, on media that ffmpeg makes here:
// the frames of a known length, and each way a film cannot be read.

#include "speech/film_audio.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/messages/failure.h"
#include "test_support.h"

namespace cuewright {
namespace {

// Reads small media files, made once for the suite in a shared folder, through read_film_audio.
// The reader takes two callbacks: one receives the samples of a frame, the other the seconds read
// and the film's length, and answers whether to go on. Failures come as exceptions, whose text
// failure_of() returns for searching. One test changes PATH for the whole process, so these tests
// must not run side by side in one process.
class FilmAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new testing::TempFolder();
        // The checks on frames and length rest on these 2.5 seconds.
        make("-f lavfi -i sine=f=300:sample_rate=44100:d=2.5 -ac 2 -c:a aac", "sound.mkv");
        make("-f lavfi -i color=c=gray:s=32x32:r=5:d=1 -c:v mpeg4", "silent.mkv");
        testing::write_file(*folder_ / "notes.mkv", "These are notes, not a film.\n");
    }
    static void TearDownTestSuite() { delete folder_; }

    // Returns void because ASSERT_EQ needs it; a failure leaves only this function, and the set-up
    // goes on.
    static void make(const std::string& inputs, const std::string& name) {
        const std::string command =
            "ffmpeg -v error -y " + inputs + " '" + (*folder_ / name).string() + "' </dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    static std::filesystem::path film(const std::string& name) { return *folder_ / name; }

    static std::string failure_of(const std::filesystem::path& path) {
        try {
            // The progress callback is left empty, so the reader has to manage without one.
            read_film_audio(path, {[](auto) {}, {}});
        } catch (const Failure& failure) {
            return failure.what();
        }
        // Matches none of the texts searched for, so a film read without error fails the test.
        return "no failure";
    }

    static testing::TempFolder* folder_;
};

testing::TempFolder* FilmAudio::folder_ = nullptr;

TEST_F(FilmAudio, DecodesEveryFrameAndTellsTheLength) {
    std::size_t frames = 0;
    double last_read = 0.0, length = 0.0;
    const bool whole = read_film_audio(film("sound.mkv"), {[&](auto samples) {
                                                               EXPECT_EQ(samples.size(), kFrameSamples);
                                                               ++frames;
                                                           },
                                                           [&](double read, double film_length) {
                                                               last_read = read;
                                                               length = film_length;
                                                               return true;
                                                           }});
    EXPECT_TRUE(whole);
    // 2.5 seconds in about 250 frames makes 10 ms a frame; the margin allows for padding by the
    // AAC encoder.
    EXPECT_NEAR(double(frames), 250.0, 3.0);
    // Progress comes every 100 frames, so the last report is at 2.0 and the final half second
    // brings none.
    EXPECT_NEAR(last_read, 2.0, 0.01);
    EXPECT_NEAR(length, 2.5, 0.05);
}

TEST_F(FilmAudio, TheListenerStopsTheReading) {
    std::size_t frames = 0;
    EXPECT_FALSE(
        read_film_audio(film("sound.mkv"), {[&](auto) { ++frames; }, [](double, double) { return false; }}));
    EXPECT_EQ(frames, 100U);
    // The ffmpeg that was stopped is gone, not left behind.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

TEST_F(FilmAudio, EachFailureNamesTheFilm) {
    struct Case {
        std::string name;
        std::string said;
    };
    for (const Case& c : {Case{"missing.mkv", "no such file"}, Case{"silent.mkv", "it has no audio track"},
                          Case{"notes.mkv", "ffmpeg cannot decode it"}}) {
        const std::string message = failure_of(film(c.name));
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
    }
    EXPECT_NE(failure_of(folder_->path()).find("a folder has that name"), std::string::npos);
}

TEST_F(FilmAudio, WithoutFfmpegSaysToInstallIt) {
    // Copied into a string, since setenv may invalidate the pointer from getenv.
    const std::string path = std::getenv("PATH");
    ::setenv("PATH", folder_->path().c_str(), 1);
    // PATH now names only the media folder, which holds no ffmpeg. failure_of() catches the
    // Failure, so PATH is restored afterwards.
    const std::string message = failure_of(film("sound.mkv"));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_NE(message.find("the program ffmpeg is not installed"), std::string::npos) << message;
    EXPECT_NE(message.find("sound.mkv"), std::string::npos) << message;
}

}  // namespace
}  // namespace cuewright
