// Faults injected while the commands write their outputs on Windows: a full
// disk, failed flushes and failed replaces. A failed command leaves every
// earlier output byte for byte as it was and nothing new in the folder.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "core/platform/windows/system_calls.h"
#include "fault_files.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::entries_of;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The n-th use of one call fails with a Windows error code, and every use is
// recorded in order. The real calls are back when the object goes away.
class InjectedFaults {
public:
    // Swaps the entries of the shared call table for wrappers that first ask fails(). A use chosen
    // to fail never reaches the real call, so it leaves no trace on the disk; the others pass
    // through with their arguments unchanged.
    InjectedFaults() {
        auto& calls = system_calls();
        const auto& real = real_system_calls();
        calls.create_file = [this, &real](const wchar_t* path, DWORD access, DWORD share, DWORD disposition) {
            // A failed open is told by INVALID_HANDLE_VALUE, not by null or FALSE as with the
            // other calls.
            return fails("create_file") ? INVALID_HANDLE_VALUE
                                        : real.create_file(path, access, share, disposition);
        };
        calls.write_file = [this, &real](HANDLE file, const void* bytes, DWORD size, DWORD* written) {
            return fails("write_file") ? FALSE : real.write_file(file, bytes, size, written);
        };
        calls.flush_file_buffers = [this, &real](HANDLE file) {
            return fails("flush_file_buffers") ? FALSE : real.flush_file_buffers(file);
        };
        calls.create_hard_link = [this, &real](const wchar_t* link, const wchar_t* existing) {
            return fails("create_hard_link") ? FALSE : real.create_hard_link(link, existing);
        };
        calls.move_file = [this, &real](const wchar_t* from, const wchar_t* to, DWORD flags) {
            return fails("move_file") ? FALSE : real.move_file(from, to, flags);
        };
    }
    // Puts back the real table, not the one found at construction, so two of these objects must
    // not overlap: the first to go would switch off the other's faults.
    ~InjectedFaults() { system_calls() = real_system_calls(); }
    // The wrappers in the table hold `this`; a copy would get no calls of its own, and its
    // destructor would end the faults early.
    InjectedFaults(const InjectedFaults&) = delete;
    InjectedFaults& operator=(const InjectedFaults&) = delete;

    // The `nth` use (from 1) of `call` fails with `error`.
    void fail(const std::string& call, int nth, DWORD error) { faults_[call] = {nth, error}; }
    const std::vector<std::string>& log() const { return log_; }

private:
    // Counts and logs the use whether or not a fault is set, then fails it only when the count
    // equals `nth`. After fail("write_file", 2, e), the first write is real, the second fails with
    // e and the third is real again, so whatever the command does to clean up can succeed.
    bool fails(const std::string& call) {
        log_.push_back(call);
        const int count = ++counts_[call];
        const auto fault = faults_.find(call);
        if (fault == faults_.end() || fault->second.first != count) return false;
        ::SetLastError(fault->second.second);
        log_.back() += " failed";
        return true;
    }

    // Holds one fault per call name; a second fail() for the same call replaces the first.
    std::map<std::string, std::pair<int, DWORD>> faults_;
    std::map<std::string, int> counts_;
    std::vector<std::string> log_;
};

using testing::kFaultSrt;
using testing::kOldTexts;
using testing::kOldTimes;

// One row: which use of which call fails, and the start of the message expected for it. Different
// codes may share a reason: ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL both read "the disk is
// full."
struct Fault {
    const char* name;
    const char* call;
    // Counted from 1 for each call separately, so the same number can fall on different outputs:
    // the second write_file belongs to subtitle.txt, the second create_file to subtitle.dat.
    int nth;
    DWORD error;
    const char* file;    // the output the message names
    const char* reason;  // as the message words it
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class FormatFault : public ::testing::TestWithParam<Fault> {};

TEST_P(FormatFault, LeavesTheFolderAndTheStateAsTheyWere) {
    const Fault& fault = GetParam();
    // With earlier outputs the old bytes must survive; without them, any file the failed run made
    // must be gone again.
    for (const bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "with earlier outputs" : "without earlier outputs");
        TempFolder folder;
        write_file(folder / kSubtitleSrt, kFaultSrt);
        if (earlier) {
            write_file(folder / kSubtitleTxt, kOldTexts);
            write_file(folder / kSubtitleDat, kOldTimes);
        }
        const std::string before = list_folder(folder.path());
        WorkState state;
        // A mark in the table: if the failed run had stored its own texts, the last check would
        // find them instead of "earlier".
        state.Text_Table.add("earlier");
        {
            // The block ends the faults before the folder and the state are checked.
            InjectedFaults faults;
            faults.fail(fault.call, fault.nth, fault.error);
            try {
                format_command(state, folder.path());
                // Unlike FAIL(), this does not return, so the checks below and the second pass
                // still run.
                ADD_FAILURE() << "expected a failure";
            } catch (const Failure& failure) {
                const std::string expected = std::string("Cannot write ") + fault.file + " in " +
                                             folder.path().string() + ": " + fault.reason;
                // rfind from position 0 gives 0 only when the message starts with `expected`; what
                // follows it is left open.
                EXPECT_EQ(std::string(failure.what()).rfind(expected, 0), 0u) << failure.what();
            }
        }
        EXPECT_EQ(list_folder(folder.path()), before);
        if (earlier) {
            EXPECT_EQ(read_file(folder / kSubtitleTxt), kOldTexts);
            EXPECT_EQ(read_file(folder / kSubtitleDat), kOldTimes);
        }
        EXPECT_EQ(entries_of(state.Text_Table), std::vector<std::string>{"earlier"});
    }
}

// Format puts subtitle.dat in place first, then subtitle.txt.
INSTANTIATE_TEST_SUITE_P(Faults, FormatFault,
                         ::testing::Values(Fault{"DiskFullOnTheTimes", "write_file", 1, ERROR_DISK_FULL,
                                                 "subtitle.dat", "the disk is full."},
                                           Fault{"DiskFullOnTheTexts", "write_file", 2,
                                                 ERROR_HANDLE_DISK_FULL, "subtitle.txt", "the disk is full."},
                                           Fault{"FlushToDiskFails", "flush_file_buffers", 2,
                                                 ERROR_WRITE_FAULT, "subtitle.txt", "input/output error."},
                                           Fault{"CreatingTheTemporaryFails", "create_file", 2,
                                                 ERROR_ACCESS_DENIED, "subtitle.dat", "permission denied."},
                                           Fault{"FirstReplaceFails", "move_file", 1, ERROR_SHARING_VIOLATION,
                                                 "subtitle.dat", "permission denied."},
                                           Fault{"SecondReplaceFails", "move_file", 2, ERROR_ACCESS_DENIED,
                                                 "subtitle.txt", "permission denied."},
                                           Fault{"SecondReplaceFailsOnTheDiskFull", "move_file", 2,
                                                 ERROR_DISK_FULL, "subtitle.txt", "the disk is full."}),
                         testing::CaseName());

TEST(FormatFaults, WithoutHardLinksAFailedSecondReplaceSaysWhatIsNew) {
    TempFolder folder;
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleTxt, kOldTexts);
    write_file(folder / kSubtitleDat, kOldTimes);
    WorkState state;
    InjectedFaults faults;
    // A failed hard link does not stop the command, but leaves no old subtitle.dat to put back.
    // The first move then replaces it and the second fails, so the message must own up to the new
    // file.
    faults.fail("create_hard_link", 1, ERROR_NOT_SUPPORTED);
    faults.fail("move_file", 2, ERROR_ACCESS_DENIED);
    try {
        format_command(state, folder.path());
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        EXPECT_NE(std::string(failure.what())
                      .find("subtitle.dat in " + folder.path().string() +
                            " is new and could not be put back"),
                  std::string::npos)
            << failure.what();
    }
    // The second replace never happened, so the old texts are still there.
    EXPECT_EQ(read_file(folder / kSubtitleTxt), kOldTexts);
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// Both files are written and flushed before either replaces its target, and
// the old first target is kept aside before the first replace.
TEST(FormatFaults, BothFilesReachTheDiskBeforeEitherReplace) {
    TempFolder folder;
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleDat, kOldTimes);
    WorkState state;
    std::vector<std::string> log;
    {
        InjectedFaults faults;
        // No fault is set, so the object serves purely as a recorder; its log is copied out before
        // it goes.
        format_command(state, folder.path());
        log = faults.log();
    }
    // The exact sequence is compared, so an added or reordered call fails the test. Were a flush
    // to come after a move, a power cut could leave a replaced file whose bytes never reached the
    // disk.
    const std::vector<std::string> expected = {"create_file",        "create_file", "write_file",
                                               "flush_file_buffers", "write_file",  "flush_file_buffers",
                                               "create_hard_link",   "move_file",   "move_file"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(read_file(folder / kSubtitleTxt), crlf({"One.", "Two."}));
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

TEST(BuildFaults, ADiskFullLeavesTheEarlierOutputAsItWas) {
    TempFolder folder;
    write_file(folder / kSubtitleTxt, crlf({"One."}));
    write_file(folder / kSubtitleDat, crlf({"00:00:01,000 --> 00:00:02,000"}));
    // Text that is no subtitle file, so a partial or complete overwrite would show.
    write_file(folder / kSousTitresSrt, "earlier work\r\n");
    WorkState state;
    {
        InjectedFaults faults;
        faults.fail("write_file", 1, ERROR_DISK_FULL);
        // Checks the type of the failure alone, not its message.
        EXPECT_THROW(build_command(state, folder.path()), Failure);
    }
    EXPECT_EQ(read_file(folder / kSousTitresSrt), "earlier work\r\n");
    // The same three names as before the run: no temporary is left behind.
    EXPECT_EQ(list_folder(folder.path()), "sous-titres.srt\nsubtitle.dat\nsubtitle.txt\n");
}

}  // namespace
}  // namespace cuewright
