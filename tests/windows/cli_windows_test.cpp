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

struct Ran {
    DWORD status;
    std::string output;  // standard output and error
};

// Runs cuewright-cli.exe with `arguments` as they stand on its command line.
Ran run_cli(const std::wstring& arguments) {
    TempFolder capture;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE output = ::CreateFileW((capture / "output").c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        &inherited, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::wstring line = L"\"" + std::filesystem::path(CUEWRIGHT_CLI).native() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    Ran ran{1, {}};
    if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                         &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &ran.status);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    } else {
        ADD_FAILURE() << "cannot start cuewright-cli.exe: error " << ::GetLastError();
    }
    ::CloseHandle(output);
    ran.output = read_file(capture / "output");
    return ran;
}

// A folder under Z:\tmp, which the test's share \\localhost\root (the root
// of the file system) serves too.
TempFolder shared_folder() {
    return TempFolder(L"Z:\\tmp");
}

TEST(WindowsCli, TheFolderMayBeGivenInEveryFormWindowsKnows) {
    const TempFolder folder = shared_folder();
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    const std::wstring at = folder.path().native();  // Z:\tmp\cuewright-test-N
    const std::wstring share = L"\\\\localhost\\root" + at.substr(2);
    struct Case {
        std::wstring folder;
        std::string output;
    };
    const std::string leaf = utf8_of(folder.path().filename());
    for (const Case& c :
         {Case{share, ""}, Case{L"\\\\?\\UNC\\localhost\\root" + at.substr(2), ""}, Case{L"\\\\?\\" + at, ""},
          Case{at.substr(2), ""}, Case{at + L"\\\\", ""},
          Case{share + L"\\..\\" + folder.path().filename().native(), ""},
          Case{at + L" .", "cuewright-cli: the folder \"" + leaf + " .\" is taken as \"" + leaf +
                               "\": Windows drops the spaces and dots that end a name.\r\n"}}) {
        SCOPED_TRACE(utf8_of(c.folder));
        std::filesystem::remove(folder / "subtitle.txt");
        const Ran ran = run_cli(L"-C \"" + c.folder + L"\" format");
        EXPECT_EQ(ran.status, 0u);
        EXPECT_EQ(ran.output, c.output);
        EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
    }
}

// Windows refuses paths past 260 characters to programs that do not declare
// themselves ready for them, unless they give the long form.
TEST(WindowsCli, AFolderPastTheOldLimitOf260CharactersWorks) {
    const TempFolder folder = shared_folder();
    std::wstring deep = folder.path().native();
    while (deep.size() < 300) {
        deep += L"\\" + std::wstring(60, L'd');
        ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + deep).c_str(), nullptr));
    }
    write_file(L"\\\\?\\" + deep + L"\\subtitle.srt", subtitles(3, 'a', 0));
    EXPECT_EQ(run_cli(L"-C \"" + deep + L"\" format").status, 0u);
    const Ran build = run_cli(L"-C \"" + deep + L"\" -v build");
    EXPECT_EQ(build.status, 0u);
    EXPECT_EQ(build.output, "build: 3 entries -> sous-titres.srt\r\n");
    EXPECT_EQ(read_file(L"\\\\?\\" + deep + L"\\sous-titres.srt").substr(0, 3), "1\r\n");
}

TEST(WindowsCli, AFolderNamedByADeviceNameIsRefusedBeforeAnythingIsRead) {
    const TempFolder folder = shared_folder();
    for (const std::wstring device : {L"CON", L"aux.srt", L"com1", L"lpt1.txt", L"NUL "}) {
        const std::wstring given = folder.path().native() + L"\\" + device;
        SCOPED_TRACE(utf8_of(given));
        const Ran ran = run_cli(L"-C \"" + given + L"\" format");
        EXPECT_EQ(ran.status, 1u);
        EXPECT_EQ(ran.output.find("cuewright-cli: Cannot work in " + utf8_of(given) + ": " + utf8_of(device) +
                                  " is a name Windows keeps for a device"),
                  0u)
            << ran.output;
    }
}

// cmd reads "C:\films\ep1\" as C:\films\ep1" and the rest of the line.
TEST(WindowsCli, AQuoteEndingAQuotedFolderGetsAHint) {
    const TempFolder folder = shared_folder();
    const Ran ran = run_cli(L"-C \"" + folder.path().native() + L"\\\" format");
    EXPECT_EQ(ran.status, 2u);
    EXPECT_EQ(ran.output.find(
                  "cuewright-cli: no command given (an argument holds a quote mark: Windows reads \\\" "
                  "as a quote mark, so a quoted folder ending in \\, as in \"C:\\films\\ep1\\\", "
                  "takes in the rest of the line; end the folder without the \\ or double it)\r\n"),
              0u)
        << ran.output;
    const Ran plain = run_cli(L"-C \"" + folder.path().native() + L"\"");
    EXPECT_EQ(plain.output.find("cuewright-cli: no command given\r\n"), 0u) << plain.output;
}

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
