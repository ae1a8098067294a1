// Messages on a Windows console: written as UTF-16, so accented names show
// as these characters whatever the console's code page; pipes and files get
// the UTF-8 bytes.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/platform/windows/console_output.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::read_file;
using testing::TempFolder;

// The console of this test program, cleared.
HANDLE cleared_console() {
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(console, &info);
    DWORD written = 0;
    const DWORD cells = DWORD(info.dwSize.X) * DWORD(info.dwSize.Y);
    ::FillConsoleOutputCharacterW(console, L' ', cells, {0, 0}, &written);
    ::SetConsoleCursorPosition(console, {0, 0});
    return console;
}

// Everything on the console, its lines' trailing blanks dropped.
std::wstring console_text(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(console, &info);
    std::wstring text;
    for (SHORT row = 0; row < info.dwSize.Y; ++row) {
        std::wstring line(std::size_t(info.dwSize.X), L' ');
        DWORD got = 0;
        ::ReadConsoleOutputCharacterW(console, line.data(), DWORD(line.size()), {0, row}, &got);
        line.resize(got);
        line.erase(line.find_last_not_of(L' ') + 1);
        if (!line.empty()) text += line + L"\n";
    }
    return text;
}

TEST(WindowsConsole, AnAccentedMessageReachesTheConsoleAsTheseCharacters) {
    const HANDLE console = cleared_console();
    ASSERT_NE(console, INVALID_HANDLE_VALUE);
    // Whatever the console's code page is set to, the characters arrive.
    ::SetConsoleOutputCP(1252);
    EXPECT_TRUE(write_console(console, "titres-dur\xC3\xA9"
                                       "e.srt \xE2\x80\x94 \xD0\x96 \xF0\x9F\x8E\xAC\n"));
    EXPECT_EQ(console_text(console), L"titres-dur\u00E9e.srt \u2014 \u0416 \U0001F3AC\n");
    ::CloseHandle(console);
}

TEST(WindowsConsole, APipeOrAFileIsNoConsoleAndGetsNothingFromIt) {
    TempFolder folder;
    const HANDLE file = ::CreateFileW((folder / "out.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE reading = nullptr, writing = nullptr;
    ASSERT_TRUE(::CreatePipe(&reading, &writing, nullptr, 0));
    for (const HANDLE handle : {file, writing, INVALID_HANDLE_VALUE, HANDLE(nullptr)})
        EXPECT_FALSE(write_console(handle, "titres-dur\xC3\xA9"
                                           "e.srt\n"));
    DWORD waiting = 1;
    ::PeekNamedPipe(reading, nullptr, 0, nullptr, &waiting, nullptr);
    EXPECT_EQ(waiting, 0u);
    for (const HANDLE handle : {file, reading, writing}) ::CloseHandle(handle);
    EXPECT_EQ(read_file(folder / "out.txt"), "");
}

// cuewright-cli.exe started on this console, `arguments` after its name.
PROCESS_INFORMATION start_cli(const std::wstring& arguments) {
    std::wstring line = L"\"" + std::filesystem::path(CUEWRIGHT_CLI).native() + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        ADD_FAILURE() << "cannot start cuewright-cli.exe: error " << ::GetLastError();
    return process;
}

DWORD exit_status(const PROCESS_INFORMATION& process) {
    DWORD status = 0;
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &status);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    return status;
}

// The program itself: its help names titres-durée.srt, on the console as
// these characters.
TEST(WindowsConsole, TheHelpShowsTheAccentedNameOnTheConsole) {
    const HANDLE console = cleared_console();
    EXPECT_EQ(exit_status(start_cli(L"--help")), 0u);
    const std::wstring shown = console_text(console);
    EXPECT_NE(shown.find(L"re-time sous-titres.srt into titres-dur\u00E9e.srt by"), std::wstring::npos)
        << shown.size();
    ::CloseHandle(console);
}

}  // namespace
}  // namespace cuewright
