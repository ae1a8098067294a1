// Runs the built cuewright-cli.exe on temporary folders: commands in other
// processes wait for the folder's lock, and racing ones never mix two runs.

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <random>
#include <string>

#include "core/files/folder_lock.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::list_folder;
using testing::read_file;
using testing::subtitles;
using testing::TempFolder;
using testing::write_file;

// A running cuewright-cli.exe, working in `folder`.
class Cli {
public:
    Cli(const std::filesystem::path& folder, const std::wstring& command) {
        std::wstring line = L"\"" + std::filesystem::path(CUEWRIGHT_CLI).native() + L"\" -C \"" +
                            folder.native() + L"\" " + command;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process_))
            ADD_FAILURE() << "cannot start cuewright-cli.exe: error " << ::GetLastError();
    }
    ~Cli() {
        if (process_.hProcess) {
            ::CloseHandle(process_.hProcess);
            ::CloseHandle(process_.hThread);
        }
    }
    Cli(const Cli&) = delete;
    Cli& operator=(const Cli&) = delete;

    // Ends it at once, as the Task Manager would: no handler runs.
    void terminate() const {
        ::TerminateProcess(process_.hProcess, 9);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
    }
    bool running() const { return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
    DWORD exit_status() const {
        DWORD status = 0;
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        ::GetExitCodeProcess(process_.hProcess, &status);
        return status;
    }

private:
    PROCESS_INFORMATION process_{};
};

TEST(WindowsCli, ASecondCommandOnTheFolderWaitsForTheFirst) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    std::optional<FolderLock> held(std::in_place, folder.path());  // as a command in this process
    const Cli format(folder.path(), L"format");
    ::Sleep(500);
    EXPECT_TRUE(format.running()) << "the second command did not wait";
    EXPECT_EQ(list_folder(folder.path()), ".cuewright-lock\nsubtitle.srt\n");
    held.reset();
    EXPECT_EQ(format.exit_status(), 0u);
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// Format and Build racing on one folder: Build joins texts and times of one
// Format run, never one file's texts with the other's times, and the lock
// file goes with the last of them.
TEST(WindowsCli, FormatAndBuildRacingNeverMixTwoRuns) {
    TempFolder a, b, folder;
    const std::string srt[2] = {subtitles(2000, 'a', 0), subtitles(2000, 'b', 1)};
    std::string built[2];
    for (int v = 0; v < 2; ++v) {
        const auto& where = v == 0 ? a : b;
        write_file(where / "subtitle.srt", srt[v]);
        ASSERT_EQ(Cli(where.path(), L"format").exit_status(), 0u);
        ASSERT_EQ(Cli(where.path(), L"build").exit_status(), 0u);
        built[v] = read_file(where / "sous-titres.srt");
    }
    write_file(folder / "subtitle.srt", srt[0]);
    ASSERT_EQ(Cli(folder.path(), L"format").exit_status(), 0u);
    for (int round = 1; round <= 20; ++round) {
        write_file(folder / "subtitle.srt", srt[round % 2]);
        const Cli format(folder.path(), L"format");
        const Cli build(folder.path(), L"build");
        ASSERT_EQ(format.exit_status(), 0u);
        ASSERT_EQ(build.exit_status(), 0u);
        const std::string out = read_file(folder / "sous-titres.srt");
        ASSERT_TRUE(out == built[0] || out == built[1])
            << "round " << round << ": texts and times of two runs";
    }
    EXPECT_EQ(list_folder(folder.path()), "sous-titres.srt\nsubtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// A process ended at any moment leaves each output old or new and whole;
// the system deletes its lock file, and the next command the temporary
// files it was writing.
TEST(WindowsCli, ATerminationAtAnyMomentLeavesWholeFilesAndNoTemporaryAfterTheNextCommand) {
    TempFolder reference, folder;
    const std::string srt = subtitles(60000, 'a', 0);
    write_file(reference / "subtitle.srt", srt);
    const DWORD began = ::GetTickCount();
    ASSERT_EQ(Cli(reference.path(), L"format").exit_status(), 0u);
    const DWORD took = ::GetTickCount() - began;
    const std::string new_texts = read_file(reference / "subtitle.txt");
    const std::string new_times = read_file(reference / "subtitle.dat");

    const std::string old_texts = "old text\r\n", old_times = "00:00:01,000 --> 00:00:02,000\r\n";
    write_file(folder / "subtitle.srt", srt);
    std::mt19937 random(20261222);
    std::uniform_int_distribution<DWORD> moment(0, took);
    for (int round = 0; round < 15; ++round) {
        write_file(folder / "subtitle.txt", old_texts);
        write_file(folder / "subtitle.dat", old_times);
        {
            const Cli format(folder.path(), L"format");
            ::Sleep(moment(random));
            format.terminate();
        }
        const std::string texts = read_file(folder / "subtitle.txt");
        const std::string times = read_file(folder / "subtitle.dat");
        ASSERT_TRUE(texts == old_texts || texts == new_texts) << "round " << round;
        ASSERT_TRUE(times == old_times || times == new_times) << "round " << round;
        ASSERT_EQ(Cli(folder.path(), L"synchro").exit_status(), 1u);  // no sous-titres.srt yet
        ASSERT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n")
            << "round " << round;
    }
}

}  // namespace
}  // namespace cuewright
