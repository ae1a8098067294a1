// Runs the built cuewright-cli.exe on folders given as Windows users give
// them (on a share, in the long-path form, past 260 characters, named by a
// device name, quoted with a backslash before the closing quote), and while
// another program holds a working file.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "held_file.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::list_folder;
using testing::read_file;
using testing::subtitles;
using testing::TempFolder;
using testing::write_file;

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
          Case{at + L" .", "cuewright-cli: warning: the folder \"" + leaf + " .\" is taken as \"" + leaf +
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
    EXPECT_EQ(build.output, "build: 3 subtitles -> sous-titres.srt\r\n");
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

// A working file another program holds: the command waits for it, and when
// it is held for good, says so and leaves every file as it was.
struct Holding {
    const char* name;
    const char* file;
    DWORD share;
    std::string message;  // when it is held for good
};

void PrintTo(const Holding& c, std::ostream* out) {
    *out << c.name;
}

class WindowsCliHeld : public ::testing::TestWithParam<Holding> {};

const std::string kInUse = ": another program is using the file. Close the file in that program, or wait "
                           "until that program is done, "
                           "then try again.\r\n";

TEST_P(WindowsCliHeld, FormatWaitsWhileAnotherProgramHoldsAFileForAMoment) {
    const Holding& c = GetParam();
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    write_file(folder / "subtitle.txt", "old text\r\n");
    write_file(folder / "subtitle.dat", "old times\r\n");
    testing::HeldFile held(folder / c.file, c.share);
    ASSERT_TRUE(held.held());
    std::thread release([&] {
        ::Sleep(400);
        held.release();
    });
    const Ran ran = run_cli(L"-C \"" + folder.path().native() + L"\" format");
    release.join();
    EXPECT_EQ(ran.status, 0u) << ran.output;
    EXPECT_NE(read_file(folder / "subtitle.txt"), "old text\r\n");
    EXPECT_NE(read_file(folder / "subtitle.dat"), "old times\r\n");
    // The old texts differ from the new ones, so they are kept.
    EXPECT_EQ(read_file(folder / "subtitle.txt~"), "old text\r\n");
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
}

TEST_P(WindowsCliHeld, AFileHeldForGoodStopsFormatWithAMessageAndLeavesNothing) {
    const Holding& c = GetParam();
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    write_file(folder / "subtitle.txt", "old text\r\n");
    write_file(folder / "subtitle.dat", "old times\r\n");
    const testing::HeldFile held(folder / c.file, c.share);
    ASSERT_TRUE(held.held());
    const Ran ran = run_cli(L"-C \"" + folder.path().native() + L"\" format");
    EXPECT_EQ(ran.status, 1u);
    EXPECT_EQ(ran.output, "cuewright-cli: " + c.message + utf8_of(folder.path()) + kInUse);
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "old text\r\n");
    EXPECT_EQ(read_file(folder / "subtitle.dat"), "old times\r\n");
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

INSTANTIATE_TEST_SUITE_P(
    Holders, WindowsCliHeld,
    ::testing::Values(Holding{"input_shared_with_nobody", "subtitle.srt", 0, "Cannot open subtitle.srt in "},
                      Holding{"first_output_read", "subtitle.txt", FILE_SHARE_READ,
                              "Cannot write subtitle.txt in "},
                      Holding{"second_output_read_and_written", "subtitle.dat",
                              FILE_SHARE_READ | FILE_SHARE_WRITE, "Cannot write subtitle.dat in "}),
    testing::CaseName());

}  // namespace
}  // namespace cuewright
