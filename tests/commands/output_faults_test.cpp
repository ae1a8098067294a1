// Faults injected while the commands write their outputs, on either
// platform: a full disk, failed flushes, closes and renames. A failed command
// leaves every earlier output byte for byte as it was and nothing new in the
// folder. A fault in a step this platform never takes is skipped.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "fault_files.h"
#include "fault_injection.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::entries_of;
using testing::InjectedFaults;
using testing::list_folder;
using testing::read_file;
using testing::taken_here;
using testing::TempFolder;
using testing::temporaries_in;
using testing::write_file;

using testing::kFaultSrt;
using testing::kOldTexts;
using testing::kOldTimes;

// Only Linux names a finished file, and only its C library knows quotas.
#ifdef EDQUOT
constexpr int kQuotaExceeded = EDQUOT;
#else
constexpr int kQuotaExceeded = ENOSPC;
#endif

struct Fault {
    const char* name;
    DiskStep step;
    int nth;
    int error;
    bool unnamed_files;
    const char* file;    // the output the message names
    const char* reason;  // as the message words it
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class FormatFault : public ::testing::TestWithParam<Fault> {};

// Run from a folder with earlier outputs and from one without: either way
// the folder is left as it was, and so is the work state.
TEST_P(FormatFault, LeavesTheFolderAndTheStateAsTheyWere) {
    const Fault& fault = GetParam();
    if (!taken_here(fault.step)) GTEST_SKIP() << "a step this platform does not take";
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
        state.Text_Table.add("earlier");
        state.Time_Table.add("");
        {
            InjectedFaults faults;
            if (!fault.unnamed_files) faults.without_unnamed_files();
            faults.fail(fault.step, fault.nth, fault.error);
            try {
                format_command(state, folder.path());
                ADD_FAILURE() << "expected a failure";
            } catch (const Failure& failure) {
                const std::string expected = std::string("Cannot write ") + fault.file + " in " +
                                             folder.path().string() + ": " + fault.reason;
                EXPECT_EQ(std::string(failure.what()).rfind(expected, 0), 0u) << failure.what();
            }
        }
        EXPECT_EQ(list_folder(folder.path()), before);
        if (earlier) {
            EXPECT_EQ(read_file(folder / kSubtitleTxt), kOldTexts);
            EXPECT_EQ(read_file(folder / kSubtitleDat), kOldTimes);
        }
        EXPECT_EQ(entries_of(state.Text_Table), std::vector<std::string>{"earlier"});
        EXPECT_EQ(entries_of(state.Time_Table), std::vector<std::string>{std::string(29, ' ')});
    }
}

// Format puts its journal in place first, then subtitle.dat, then
// subtitle.txt.
INSTANTIATE_TEST_SUITE_P(
    Faults, FormatFault,
    ::testing::Values(
        Fault{"DiskFullOnTheTimes", DiskStep::Write, 1, ENOSPC, true, "subtitle.dat", "the disk is full."},
        Fault{"DiskFullOnTheTexts", DiskStep::Write, 2, ENOSPC, true, "subtitle.txt", "the disk is full."},
        Fault{"FileTooLarge", DiskStep::Write, 2, EFBIG, true, "subtitle.txt", "file too large."},
        Fault{"FlushToDiskFails", DiskStep::FlushFile, 2, EIO, true, "subtitle.txt", "input/output error."},
        Fault{"CloseFails", DiskStep::Close, 1, EIO, true, "subtitle.dat", "input/output error."},
        Fault{"NamingTheFinishedFileFails", DiskStep::Name, 2, kQuotaExceeded, true, "subtitle.txt",
              "disk quota exceeded."},
        Fault{"CreatingTheTemporaryFails", DiskStep::CreateUnnamed, 2, EACCES, true, "subtitle.dat",
              "permission denied."},
        Fault{"JournalCannotBePutInPlace", DiskStep::Replace, 1, EIO, true, ".cuewright-journal",
              "input/output error."},
        Fault{"JournalCannotBeFlushed", DiskStep::FlushFolder, 1, EIO, true, ".cuewright-journal",
              "input/output error."},
        Fault{"FirstRenameFails", DiskStep::Replace, 2, EIO, true, "subtitle.dat", "input/output error."},
        Fault{"FirstRenameRefused", DiskStep::Replace, 2, EACCES, true, "subtitle.dat", "permission denied."},
        Fault{"SecondRenameFails", DiskStep::Replace, 3, EIO, true, "subtitle.txt", "input/output error."},
        Fault{"SecondRenameRefused", DiskStep::Replace, 3, EACCES, true, "subtitle.txt",
              "permission denied."},
        Fault{"SecondRenameFailsOnTheDiskFull", DiskStep::Replace, 3, ENOSPC, true, "subtitle.txt",
              "the disk is full."},
        Fault{"NamedTemporaryDiskFull", DiskStep::Write, 2, ENOSPC, false, "subtitle.txt",
              "the disk is full."},
        Fault{"NamedTemporaryCreationFails", DiskStep::CreateNamed, 1, EROFS, false, "subtitle.txt",
              "the disk is read-only."},
        Fault{"NamedTemporarySecondCreationFails", DiskStep::CreateNamed, 2, EACCES, false, "subtitle.dat",
              "permission denied."},
        Fault{"NamedTemporarySecondRenameFails", DiskStep::Replace, 3, EIO, false, "subtitle.txt",
              "input/output error."}),
    testing::CaseName());

// The input and the pair an earlier Format left.
void write_earlier_pair(const TempFolder& folder) {
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleTxt, kOldTexts);
    write_file(folder / kSubtitleDat, kOldTimes);
}

// A file system that cannot set modes (FAT, some network ones) refuses with
// ENOSYS or EPERM: the file keeps the mode it was given. Any other refusal is
// a failure that leaves the old files.
TEST(FormatFaults, AModeThatCannotBeSetFailsOnlyWhereModesCanBeSet) {
    if (!taken_here(DiskStep::SetMode)) GTEST_SKIP() << "no modes to set here";
    for (const auto& [error, completes] : {std::pair{EIO, false}, {ENOSYS, true}, {EPERM, true}}) {
        SCOPED_TRACE(error);
        TempFolder folder;
        write_earlier_pair(folder);
        WorkState state;
        InjectedFaults faults;
        faults.fail(DiskStep::SetMode, 2, error);
        if (completes)
            EXPECT_NO_THROW(format_command(state, folder.path()));
        else
            EXPECT_THROW(format_command(state, folder.path()), Failure);
        EXPECT_EQ(read_file(folder / kSubtitleTxt), completes ? crlf({"One.", "Two."}) : kOldTexts);
        // A completed run keeps the old subtitle.txt, which differs.
        EXPECT_EQ(list_folder(folder.path()), std::string("subtitle.dat\nsubtitle.srt\nsubtitle.txt\n") +
                                                  (completes ? "subtitle.txt~\n" : ""));
        if (completes) {
            EXPECT_EQ(read_file(folder / kKeptSubtitleTxt), kOldTexts);
        }
    }
}

// Where the writer's lock on its temporary cannot be had at all (a network
// file system without a lock service), Format runs unlocked, with named
// temporaries or unnamed ones. Where a cleaner holds every name made, it
// gives up after a bounded number of names, each removed: the folder never
// grows.
TEST(FormatFaults, AWritersLockThatCannotBeHadNeverFillsTheFolder) {
    if (!taken_here(DiskStep::Lock)) GTEST_SKIP() << "no writer's lock here";
    for (const bool unnamed : {true, false}) {
        for (const auto& [error, completes] : {std::pair{ENOLCK, true}, {EWOULDBLOCK, false}}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed " : "named ") + std::to_string(error));
            TempFolder folder;
            write_file(folder / kSubtitleSrt, kFaultSrt);
            write_file(folder / kSubtitleTxt, kOldTexts);
            WorkState state;
            std::size_t locks = 0;
            {
                InjectedFaults faults;
                if (!unnamed) faults.without_unnamed_files();
                faults.fail_every(DiskStep::Lock, error);
                if (completes)
                    EXPECT_NO_THROW(format_command(state, folder.path()));
                else
                    EXPECT_THROW(format_command(state, folder.path()), Failure);
                locks = std::size_t(std::count(faults.log().begin(), faults.log().end(), DiskStep::Lock));
            }
            EXPECT_EQ(read_file(folder / kSubtitleTxt), completes ? crlf({"One.", "Two."}) : kOldTexts);
            EXPECT_EQ(list_folder(folder.path()),
                      completes ? "subtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n"
                                : "subtitle.srt\nsubtitle.txt\n");
            EXPECT_LE(locks, 200u);
        }
    }
}

// A folder flush that fails before the renames fails the command (the
// journal would protect nothing), one after them does not: the work is done.
// A file system that cannot flush folders fails nothing. By the flush after
// the renames, the old file kept aside is gone, so that a power cut cannot
// bring it back.
TEST(FormatFaults, AFailedFolderFlushFailsFormatOnlyBeforeTheRenames) {
    if (!taken_here(DiskStep::FlushFolder)) GTEST_SKIP() << "no folder to flush here";
    for (const auto& [nth, error] : {std::pair{1, EINVAL}, {2, EIO}, {2, EINVAL}}) {
        SCOPED_TRACE(std::to_string(nth) + " " + std::to_string(error));
        TempFolder folder;
        write_earlier_pair(folder);
        WorkState state;
        std::vector<std::string> at_flush;
        {
            InjectedFaults faults;
            faults.fail(DiskStep::FlushFolder, nth, error);
            faults.on_step = [&](DiskStep step) {
                if (step == DiskStep::FlushFolder) at_flush.push_back(list_folder(folder.path()));
            };
            EXPECT_NO_THROW(format_command(state, folder.path()));
        }
        EXPECT_EQ(read_file(folder / kSubtitleTxt), crlf({"One.", "Two."}));
        EXPECT_EQ(read_file(folder / kKeptSubtitleTxt), kOldTexts);
        EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
        ASSERT_EQ(at_flush.size(), 2u);
        EXPECT_EQ(at_flush.back(), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
    }
}

// Without hard links nothing was kept aside to put back: the journal, the
// new subtitle.txt and the copy of the old one stay, and the next command
// finishes the commit.
TEST(FormatFaults, WithoutHardLinksAFailedSecondRenameSaysWhatIsNew) {
    TempFolder folder;
    write_earlier_pair(folder);
    WorkState state;
    {
        InjectedFaults faults;
        faults.fail(DiskStep::KeepOld, 1, EPERM);
        faults.fail(DiskStep::Replace, 3, EIO);  // the journal's, subtitle.dat's, then subtitle.txt's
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
    }
    EXPECT_EQ(read_file(folder / kSubtitleTxt), kOldTexts);
    // The new subtitle.txt and the copy of the old one wait, in any order.
    const std::string waiting = temporaries_in(folder.path());
    EXPECT_NE(waiting.find(".subtitle.txt."), std::string::npos) << waiting;
    EXPECT_NE(waiting.find(".subtitle.txt~."), std::string::npos) << waiting;
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), ' '), 2) << waiting;
    build_command(folder.path());
    EXPECT_EQ(read_file(folder / kSubtitleTxt), crlf({"One.", "Two."}));
    EXPECT_EQ(read_file(folder / kKeptSubtitleTxt), kOldTexts);
    EXPECT_EQ(list_folder(folder.path()),
              "sous-titres.srt\nsubtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
}

// Both files, and the copy of the old subtitle.txt, are written, flushed
// and closed before any is renamed, the old targets are kept aside before
// the first rename, and the folder is flushed after the renames. The journal
// is a fourth file, written and put in place before them. A step the platform does not take is nowhere in the
// log: it comes neither first nor last.
TEST(FormatFaults, BothFilesReachTheDiskBeforeEitherRename) {
    TempFolder folder;
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleTxt, kOldTexts);
    write_file(folder / kSubtitleDat, kOldTimes);
    WorkState state;
    std::vector<DiskStep> log;
    {
        InjectedFaults faults;
        format_command(state, folder.path());
        log = faults.log();
    }
    const auto first = [&](DiskStep step) { return std::find(log.begin(), log.end(), step) - log.begin(); };
    const auto last = [&](DiskStep step) {
        return log.rend() - std::find(log.rbegin(), log.rend(), step) - 1;
    };
    const auto count = [&](DiskStep step) { return std::count(log.begin(), log.end(), step); };
    EXPECT_EQ(count(DiskStep::CreateUnnamed) + count(DiskStep::CreateNamed), 4);
    EXPECT_EQ(count(DiskStep::FlushFile), 4);
    EXPECT_EQ(count(DiskStep::KeepOld), 2);
    EXPECT_EQ(count(DiskStep::Replace), 4);
    EXPECT_LT(last(DiskStep::FlushFile), first(DiskStep::Replace));
    EXPECT_LT(last(DiskStep::Close), first(DiskStep::Replace));
    EXPECT_LT(last(DiskStep::Name), first(DiskStep::Replace));
    EXPECT_LT(last(DiskStep::KeepOld), first(DiskStep::Replace));
    if (taken_here(DiskStep::FlushFolder)) {
        EXPECT_GT(last(DiskStep::FlushFolder), last(DiskStep::Replace));
    }
    EXPECT_EQ(read_file(folder / kSubtitleTxt), crlf({"One.", "Two."}));
    EXPECT_EQ(read_file(folder / kKeptSubtitleTxt), kOldTexts);
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
}

#ifndef _WIN32
// The file being written has the final mode from its first byte, never a
// wider one, whatever the umask.
TEST(FormatFaults, TheTemporaryHasTheFinalModeFromItsFirstByte) {
    TempFolder folder;
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleTxt, kOldTexts);
    std::filesystem::permissions(folder / kSubtitleTxt, std::filesystem::perms(0600));
    const mode_t umask_before = ::umask(027);
    std::vector<mode_t> modes;
    {
        InjectedFaults faults;
        faults.on_write = [&](std::intptr_t fd) {
            struct stat status {};
            ::fstat(int(fd), &status);
            modes.push_back(status.st_mode & 07777);
        };
        WorkState state;
        format_command(state, folder.path());
    }
    ::umask(umask_before);
    // subtitle.dat is new: 0666 less the umask; subtitle.txt keeps its 0600,
    // and so does the copy of the old subtitle.txt, as it holds the same
    // text; the journal written after them is new.
    EXPECT_EQ(modes, (std::vector<mode_t>{0640, 0600, 0600, 0640}));
    EXPECT_EQ(std::filesystem::status(folder / kSubtitleTxt).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(std::filesystem::status(folder / kKeptSubtitleTxt).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(std::filesystem::status(folder / kSubtitleDat).permissions(), std::filesystem::perms(0640));
}

// Root working in a user's folder leaves the user's files theirs.
TEST(FormatFaults, RootReplacingAUsersFileKeepsItsOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to someone else";
    TempFolder folder;
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleTxt, kOldTexts);
    ASSERT_EQ(::chown((folder / kSubtitleTxt).c_str(), 4321, 4322), 0);
    WorkState state;
    format_command(state, folder.path());
    struct stat texts {
    }, times{}, copy{};
    ASSERT_EQ(::stat((folder / kSubtitleTxt).c_str(), &texts), 0);
    ASSERT_EQ(::stat((folder / kSubtitleDat).c_str(), &times), 0);
    ASSERT_EQ(::stat((folder / kKeptSubtitleTxt).c_str(), &copy), 0);
    EXPECT_EQ(std::pair(texts.st_uid, texts.st_gid), std::pair(uid_t{4321}, gid_t{4322}));
    EXPECT_EQ(std::pair(copy.st_uid, copy.st_gid), std::pair(uid_t{4321}, gid_t{4322}));  // the old texts
    EXPECT_EQ(times.st_uid, uid_t{0});                                                    // new, so root's
    EXPECT_EQ(read_file(folder / kSubtitleTxt), crlf({"One.", "Two."}));
}

TEST(FormatFaults, ANewFileGetsWhatTheUmaskAllows) {
    TempFolder folder;
    write_file(folder / kSubtitleSrt, kFaultSrt);
    const mode_t umask_before = ::umask(002);
    WorkState state;
    format_command(state, folder.path());
    ::umask(umask_before);
    EXPECT_EQ(std::filesystem::status(folder / kSubtitleTxt).permissions(), std::filesystem::perms(0664));
}
#endif

struct SingleFault {
    const char* name;
    DiskStep step;
    int nth;
    int error;
    bool unnamed_files;
};

void PrintTo(const SingleFault& fault, std::ostream* out) {
    *out << fault.name;
}

class BuildAndSynchroFault : public ::testing::TestWithParam<SingleFault> {};

TEST_P(BuildAndSynchroFault, LeaveTheirOutputAsItWas) {
    const SingleFault& fault = GetParam();
    if (!taken_here(fault.step)) GTEST_SKIP() << "a step this platform does not take";
    TempFolder folder;
    write_file(folder / kSubtitleTxt, crlf({"One.", "Two."}));
    write_file(folder / kSubtitleDat,
               crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"}));
    write_file(folder / kSousTitresSrt, "old\r\n");
    write_file(folder / kTitresDureeSrt, "older\r\n");
    const std::string before = list_folder(folder.path());
    WorkState state;
    {
        InjectedFaults faults;
        if (!fault.unnamed_files) faults.without_unnamed_files();
        faults.fail(fault.step, fault.nth, fault.error);
        EXPECT_THROW(build_command(folder.path()), Failure);
    }
    {
        InjectedFaults faults;
        if (!fault.unnamed_files) faults.without_unnamed_files();
        faults.fail(fault.step, fault.nth, fault.error);
        EXPECT_THROW(synchro_command(state, folder.path(),
                                     {"00:00:00,000", "00:00:00,000", "01:00:00,000", "01:00:00,000"}),
                     Failure);
    }
    EXPECT_EQ(read_file(folder / kSousTitresSrt), "old\r\n");
    EXPECT_EQ(read_file(folder / kTitresDureeSrt), "older\r\n");
    EXPECT_EQ(list_folder(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, BuildAndSynchroFault,
                         ::testing::Values(SingleFault{"DiskFull", DiskStep::Write, 1, ENOSPC, true},
                                           SingleFault{"FlushToDiskFails", DiskStep::FlushFile, 1, EIO, true},
                                           SingleFault{"RenameFails", DiskStep::Replace, 1, EIO, true},
                                           SingleFault{"NamedDiskFull", DiskStep::Write, 1, ENOSPC, false},
                                           SingleFault{"NamedRenameFails", DiskStep::Replace, 1, EIO, false}),
                         testing::CaseName());

}  // namespace
}  // namespace cuewright
