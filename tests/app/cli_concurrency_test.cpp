// Runs the built cuewright-cli in other processes on one folder, on either
// platform: a second command waits for the folder's lock, racing commands
// never mix two runs, and a command killed at any moment leaves whole files
// and no temporary after the next command.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "cli_process.h"
#include "core/files/working_folder.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::CliProcess;
using testing::list_folder;
using testing::read_file;
using testing::subtitles;
using testing::TempFolder;
using testing::temporaries_in;
using testing::write_file;

// Starting a program under Wine costs far more than on Linux, so the Windows
// runs are fewer and smaller.
#ifdef _WIN32
constexpr int kRaces = 20, kKills = 15, kKilledSubtitles = 60000;
// The lock file that every holder of the folder's lock opens.
constexpr const char* kWhileLocked = ".cuewright-lock\n";
#else
constexpr int kRaces = 100, kKills = 25, kKilledSubtitles = 120000;
constexpr const char* kWhileLocked = "";
#endif

int run(const std::filesystem::path& folder, const std::string& command) {
    return CliProcess(folder, {command}).exit_status();
}

TEST(CliConcurrency, ASecondCommandOnTheFolderWaitsForTheFirst) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    std::optional<WorkingFolder> held(std::in_place, folder.path());  // as a command in this process
    CliProcess format(folder.path(), {"format"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(format.running()) << "the second command did not wait";
    EXPECT_EQ(list_folder(folder.path()), std::string(kWhileLocked) + "subtitle.srt\n");
    held.reset();
    EXPECT_EQ(format.exit_status(), 0);
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// Format and Build racing on one folder: Build joins texts and times of one
// Format run, never one file's texts with the other's times (without the
// folder lock about one round in twenty mixed them), and nothing of theirs
// is left in the folder.
TEST(CliConcurrency, FormatAndBuildRacingNeverMixTwoRuns) {
    TempFolder a, b, folder;
    const std::string srt[2] = {subtitles(2000, 'a', 0), subtitles(2000, 'b', 1)};
    std::string built[2];
    for (int v = 0; v < 2; ++v) {
        const auto& where = v == 0 ? a : b;
        write_file(where / "subtitle.srt", srt[v]);
        ASSERT_EQ(run(where.path(), "format"), 0);
        ASSERT_EQ(run(where.path(), "build"), 0);
        built[v] = read_file(where / "sous-titres.srt");
    }
    write_file(folder / "subtitle.srt", srt[0]);
    ASSERT_EQ(run(folder.path(), "format"), 0);
    for (int round = 1; round <= kRaces; ++round) {
        write_file(folder / "subtitle.srt", srt[round % 2]);
        CliProcess format(folder.path(), {"format"});
        CliProcess build(folder.path(), {"build"});
        ASSERT_EQ(format.exit_status(), 0);
        ASSERT_EQ(build.exit_status(), 0);
        const std::string out = read_file(folder / "sous-titres.srt");
        ASSERT_TRUE(out == built[0] || out == built[1])
            << "round " << round << ": texts and times of two runs";
    }
    EXPECT_EQ(temporaries_in(folder.path()), "");
    // Each run replaced the other file's texts, so it kept them as subtitle.txt~.
    EXPECT_EQ(list_folder(folder.path()),
              "sous-titres.srt\nsubtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
}

// Killed at random moments of a Format on a large input, with no handler
// run: each output is always the old file or the new one, whole, and after
// the next command no temporary file is to be seen.
TEST(CliConcurrency, AKillAtAnyMomentLeavesWholeFilesAndNoTemporaryAfterTheNextCommand) {
    TempFolder reference, folder;
    const std::string srt = subtitles(kKilledSubtitles, 'a', 0);
    write_file(reference / "subtitle.srt", srt);
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(run(reference.path(), "format"), 0);
    const auto took = std::chrono::steady_clock::now() - began;
    const std::string new_texts = read_file(reference / "subtitle.txt");
    const std::string new_times = read_file(reference / "subtitle.dat");

    const std::string old_texts = "old text\r\n", old_times = "00:00:01,000 --> 00:00:02,000\r\n";
    write_file(folder / "subtitle.srt", srt);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<long>
        moment(0, long(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    int mixed = 0;
    for (int round = 0; round < kKills; ++round) {
        write_file(folder / "subtitle.txt", old_texts);
        write_file(folder / "subtitle.dat", old_times);
        {
            CliProcess format(folder.path(), {"format"});
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            format.kill();
        }
        const std::string texts = read_file(folder / "subtitle.txt");
        const std::string times = read_file(folder / "subtitle.dat");
        ASSERT_TRUE(texts == old_texts || texts == new_texts) << "round " << round;
        ASSERT_TRUE(times == old_times || times == new_times) << "round " << round;
        mixed += (texts == new_texts) != (times == new_times);
        // The next command, whatever it is, clears what the kill left.
        ASSERT_EQ(run(folder.path(), "synchro"), 1);  // no sous-titres.srt yet
        ASSERT_EQ(temporaries_in(folder.path()), "") << "round " << round;
        // The old texts, which differ, are kept whole with the new pair.
        const bool copy = std::filesystem::exists(folder / "subtitle.txt~");
        ASSERT_TRUE(copy || texts == old_texts) << "round " << round;
        if (copy) {
            ASSERT_EQ(read_file(folder / "subtitle.txt~"), old_texts) << "round " << round;
        }
        ASSERT_EQ(list_folder(folder.path()),
                  std::string("subtitle.dat\nsubtitle.srt\nsubtitle.txt\n") + (copy ? "subtitle.txt~\n" : ""))
            << "round " << round;
    }
    // Only a kill between the two renames can mix them; it is rare enough
    // to be worth knowing about when it happens.
    RecordProperty("mixed_pairs", mixed);
}

}  // namespace
}  // namespace cuewright
