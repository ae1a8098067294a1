// What Windows does its own way: names reach NTFS in UTF-16, device names
// are refused, the folder lock is a file that goes with its last holder, and
// temporary files are removed by the next command or by a console event.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/files/line_output.h"
#include "core/files/temporary_files.h"
#include "core/files/working_folder.h"
#include "core/messages/failure.h"
#include "core/platform/windows/console_events.h"
#include "core/platform/windows/native.h"
#include "held_file.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::failure_of;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The Windows errors the outputs meet, as the messages word them: a file
// another program holds open without sharing it is one in use.
TEST(WindowsFiles, EachSystemErrorIsWordedAsItsKind) {
    const std::pair<DWORD, int> cases[] = {
        {ERROR_DISK_FULL, ENOSPC},     {ERROR_HANDLE_DISK_FULL, ENOSPC},   {ERROR_WRITE_FAULT, EIO},
        {ERROR_ACCESS_DENIED, EACCES}, {ERROR_SHARING_VIOLATION, ETXTBSY}, {ERROR_LOCK_VIOLATION, ETXTBSY},
        {ERROR_NOT_SUPPORTED, ENOSYS}, {ERROR_WRITE_PROTECT, EROFS},
    };
    for (const auto& [error, expected] : cases) EXPECT_EQ(errno_of(error), expected) << "error " << error;
}

TEST(WindowsFiles, TheAccentedNameReachesTheDiskAsTheseCharacters) {
    TempFolder folder;
    {
        Channels channels(folder.path());
        channels.open_write(2, kTitresDureeSrt);
        channels.write_line(2, "x");
        channels.close(2);
        channels.open_read(1, kTitresDureeSrt);
        EXPECT_EQ(channels.input(1).next(), "x");
    }
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().native());
    EXPECT_EQ(names, std::vector<std::wstring>{L"titres-dur\u00E9e.srt"});
}

// NUL is the null device in every folder; so is "nul.txt", in any case, and
// so are the other device names, refused by name before any is opened.
TEST(WindowsFiles, ADeviceNameIsRefusedAsInputAndAsOutput) {
    TempFolder folder;
    for (const std::string name : {"NUL", "nul.txt", "aux.srt", "COM1", "lpt1.txt", "CON .srt", "Prn"}) {
        SCOPED_TRACE(name);
        Channels channels(folder.path());
        EXPECT_EQ(failure_of([&] { channels.open_read(1, name); }),
                  "Cannot open " + name + " in " + folder.path().string() +
                      ": it is a device, not a regular file. Give a plain file under that name.");
        EXPECT_NE(failure_of([&] {
                      channels.open_write(2, name);
                  }).find("it is a device, not a regular file. Nothing was written"),
                  std::string::npos);
    }
    EXPECT_EQ(list_folder(folder.path()), "");
}

// In the long form Windows takes every name as it is: "aux.srt" is a file.
TEST(WindowsFiles, InTheLongFormADeviceNameIsAPlainFile) {
    TempFolder folder;
    const std::filesystem::path verbatim(L"\\\\?\\" + folder.path().native());
    {
        Channels channels(verbatim);
        channels.open_write(2, "aux.srt");
        channels.write_line(2, "x");
        channels.close(2);
        channels.open_read(1, "aux.srt");
        EXPECT_EQ(channels.input(1).next(), "x");
    }
    // Gone, it was a file; the file system library, which knows no long
    // form, would take it for the device.
    EXPECT_TRUE(::DeleteFileW((verbatim / L"aux.srt").c_str()));
    EXPECT_EQ(list_folder(folder.path()), "");
}

// A second holder waits for the first; the lock file is gone once the last
// one lets go.
TEST(WindowsFiles, TheFolderLockMakesASecondHolderWaitAndLeavesNothing) {
    TempFolder folder;
    std::atomic<bool> second_holds{false};
    std::thread second;
    {
        WorkingFolder first(folder.path());
        EXPECT_EQ(list_folder(folder.path()), ".cuewright-lock\n");
        second = std::thread([&] {
            WorkingFolder lock(folder.path());
            second_holds = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(second_holds) << "the second holder did not wait";
    }
    second.join();
    EXPECT_TRUE(second_holds);
    EXPECT_EQ(list_folder(folder.path()), "");
}

// A temporary file left by a killed command is removed by the next one that
// works in the folder; one whose writer is still at work is not.
TEST(WindowsFiles, TheNextCommandRemovesTemporariesNobodyHolds) {
    TempFolder folder;
    WorkingFolder beside(folder.path(), false);  // a writer outside any command
    LineOutput writing(beside, "other.txt");
    writing.write_line("in progress");
    const std::string stale = temporary_name("subtitle.txt");
    write_file(folder / stale, "half written");
    write_file(folder / ".subtitle.txt.notes", "the user's");
    { Channels next(folder.path()); }
    const std::string left = list_folder(folder.path());
    EXPECT_EQ(left.find(stale), std::string::npos) << left;
    EXPECT_NE(left.find(".other.txt."), std::string::npos) << left;
    EXPECT_NE(left.find(".subtitle.txt.notes"), std::string::npos) << left;
    writing.commit();
    EXPECT_EQ(list_folder(folder.path()), ".subtitle.txt.notes\nother.txt\n");
    EXPECT_EQ(read_file(folder / "other.txt"), "in progress\r\n");
}

// What the console handler does on Ctrl+C or a closed console, before it
// ends the program: the files being written go, the old ones stay, and the
// status says the command was interrupted (3221225786 in cmd). An event the
// program does not know is left to the system's handler.
TEST(WindowsFiles, AConsoleEventRemovesTheTemporariesBeingWrittenAndEndsWithTheInterruptedStatus) {
    struct Case {
        DWORD event;
        DWORD status;
    };
    for (const Case c : {Case{CTRL_C_EVENT, 3221225786u}, Case{CTRL_BREAK_EVENT, 3221225786u},
                         Case{CTRL_CLOSE_EVENT, 3221225786u}, Case{CTRL_LOGOFF_EVENT, 3221225786u},
                         Case{CTRL_SHUTDOWN_EVENT, 3221225786u}, Case{4, 0}}) {
        SCOPED_TRACE(c.event);
        TempFolder folder;
        write_file(folder / "out.txt", "old\r\n");
        {
            WorkingFolder beside(folder.path(), false);  // a writer outside any command
            LineOutput output(beside, "out.txt");
            output.write_line("never committed");
            ASSERT_EQ(list_folder(folder.path()).find(".out.txt."), 0u);
            EXPECT_EQ(clean_up_on_console_event(c.event), c.status);
        }
        EXPECT_EQ(list_folder(folder.path()), "out.txt\n");
        EXPECT_EQ(read_file(folder / "out.txt"), "old\r\n");
    }
}

// A program that opens the target for a moment between the command's start
// and the replace: the replace waits for it.
TEST(WindowsFiles, TheReplaceWaitsForAProgramThatHoldsTheTargetForAMoment) {
    TempFolder folder;
    write_file(folder / "out.txt", "old\r\n");
    WorkingFolder beside(folder.path(), false);  // a writer outside any command
    LineOutput output(beside, "out.txt");
    output.write_line("new");
    testing::HeldFile held(folder / "out.txt", FILE_SHARE_READ);
    ASSERT_TRUE(held.held());
    std::thread release([&] {
        ::Sleep(300);
        held.release();
    });
    output.commit();
    release.join();
    EXPECT_EQ(read_file(folder / "out.txt"), "new\r\n");
    EXPECT_EQ(list_folder(folder.path()), "out.txt\n");
}

// A lock file that stays closed to it (as while it is deleted under a
// command still at work, or held by a program that shares nothing) fails
// the command; it never runs unlocked.
TEST(WindowsFiles, ALockFileThatStaysClosedFailsTheCommandRatherThanRunItUnlocked) {
    TempFolder folder;
    write_file(folder / ".cuewright-lock", "");
    const testing::HeldFile held(folder / ".cuewright-lock", 0);
    ASSERT_TRUE(held.held());
    EXPECT_EQ(
        failure_of([&] { Channels channels(folder.path()); }),
        "Cannot work in " + utf8_of(folder.path()) +
            ": another command is working in this folder and has kept it locked. Wait until it is done, then "
            "try again.");
}

}  // namespace
}  // namespace cuewright
