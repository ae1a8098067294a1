// Format's pair committed through a journal: a command killed at any step
// of its writing, a power cut at any step, or a failure at any step, leaves
// after the next command the
// whole old pair or the whole new pair, and nothing of its own; a commit that
// can no longer be finished is refused until Format writes the pair anew.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <system_error>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "commands/synchro.h"
#include "core/files/channels.h"
#include "core/files/commit_journal.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "fault_files.h"
#include "fault_injection.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::failure_of;
using testing::InjectedFaults;
using testing::kFaultSrt;
using testing::kOldTexts;
using testing::kOldTimes;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

const std::string kNewTexts = crlf({"One.", "Two."});
const std::string kNewTimes = crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"});
const std::string kPairListing = "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n";

void write_earlier_pair(const TempFolder& folder) {
    write_file(folder / kSubtitleSrt, kFaultSrt);
    write_file(folder / kSubtitleTxt, kOldTexts);
    write_file(folder / kSubtitleDat, kOldTimes);
}

// Either the whole old pair or the whole new one; the new one comes with the
// whole old subtitle.txt kept as subtitle.txt~, since it differs.
bool whole_pair(const TempFolder& folder) {
    const std::string texts = read_file(folder / kSubtitleTxt), times = read_file(folder / kSubtitleDat);
    const bool copy = std::filesystem::exists(folder / kKeptSubtitleTxt);
    return (texts == kOldTexts && times == kOldTimes && !copy) ||
           (texts == kNewTexts && times == kNewTimes && copy &&
            read_file(folder / kKeptSubtitleTxt) == kOldTexts);
}

// What the folder holds after a run: the pair, the copy with a new one.
std::string pair_listing(const TempFolder& folder) {
    return read_file(folder / kSubtitleTxt) == kNewTexts ? kPairListing + kKeptSubtitleTxt + "\n"
                                                         : kPairListing;
}

// How the commit can be run: with unnamed temporaries, named ones, or on a
// file system without hard links, where nothing can be kept aside.
struct Variant {
    const char* name;
    bool unnamed_files;
    bool hard_links;
};
constexpr Variant kVariants[] = {{"unnamed", true, true},
                                 {"named", false, true},
                                 {"no hard links", true, false}};

void shape(InjectedFaults& faults, const Variant& variant) {
    if (!variant.unnamed_files) faults.without_unnamed_files();
    if (!variant.hard_links) faults.fail_every(DiskStep::KeepOld, EPERM);
}

// Runs Format in a child process that is killed with SIGKILL at its step
// number `step`; true when it ran to its end before that step.
bool format_killed_at(const TempFolder& folder, const Variant& variant, int step) {
    const pid_t child = ::fork();
    if (child == 0) {
        InjectedFaults faults;
        shape(faults, variant);
        int taken = 0;
        auto recorded = disk_fault();
        disk_fault() = [&](DiskStep at, std::intptr_t file) {
            if (++taken == step) std::raise(SIGKILL);
            return recorded(at, file);
        };
        WorkState state;
        format_command(state, folder.path());
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status);
}

// The figures of each run are recorded as test properties.
TEST(InterruptedCommit, AKillAtAnyStepOfFormatLeavesAWholePairAfterTheNextCommand) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        int kills = 0, old_pairs = 0;
        for (int step = 1;; ++step) {
            ASSERT_LT(step, 200) << "Format never ran to its end";
            TempFolder folder;
            write_earlier_pair(folder);
            if (format_killed_at(folder, variant, step)) break;
            ++kills;
            ASSERT_EQ(failure_of([&] { build_command(folder.path()); }), "no failure") << "step " << step;
            ASSERT_TRUE(whole_pair(folder)) << "step " << step;
            old_pairs += read_file(folder / kSubtitleTxt) == kOldTexts;
            ASSERT_EQ(list_folder(folder.path()), "sous-titres.srt\n" + pair_listing(folder))
                << "step " << step;
        }
        RecordProperty(std::string("kills ") + variant.name, kills);
        RecordProperty(std::string("old pairs ") + variant.name, old_pairs);
        EXPECT_GT(kills, 10);
    }
}

// The folder as a power cut could leave it: every entry of `folder` linked
// into `into` (a hard link keeps the file itself, as the journal names it).
void link_entries(const std::filesystem::path& folder, const std::filesystem::path& into) {
    std::error_code ignored;
    std::filesystem::create_directory(into, ignored);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file(ignored))
            std::filesystem::create_hard_link(entry.path(), into / entry.path().filename(), ignored);
}

// A power cut at any step of Format, the folder's entries as the disk last
// had them: the file system keeps a folder's changes in order, and keeps
// them at the latest from the last flush of the folder, so the cut before a
// step leaves the folder as it was at any moment from that flush (or from
// the start) to the cut. Files are flushed before they are named, so a name
// that survives has its whole file. Every such folder, after the next
// command, holds the whole old pair or the whole new one.
TEST(InterruptedCommit, APowerCutAtAnyStepOfFormatLeavesAWholePairAfterTheNextCommand) {
    for (const Variant& variant : kVariants) {
        SCOPED_TRACE(variant.name);
        TempFolder top;
        const auto folder = top / "work";
        std::filesystem::create_directory(folder);
        write_file(folder / kSubtitleSrt, kFaultSrt);
        write_file(folder / kSubtitleTxt, kOldTexts);
        write_file(folder / kSubtitleDat, kOldTimes);
        // The folder before each step, then at the end; the steps taken.
        std::vector<DiskStep> steps;
        {
            InjectedFaults faults;
            shape(faults, variant);
            faults.on_step = [&](DiskStep step) {
                link_entries(folder, top / ("before-" + std::to_string(steps.size())));
                steps.push_back(step);
            };
            WorkState state;
            format_command(state, folder);
        }
        link_entries(folder, top / ("before-" + std::to_string(steps.size())));
        int cuts = 0, old_pairs = 0;
        std::size_t flushed = 0;  // the state the disk surely has
        for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
            if (cut > 0 && steps[cut - 1] == DiskStep::FlushFolder) flushed = cut - 1;
            for (std::size_t kept = flushed; kept <= cut; ++kept) {
                SCOPED_TRACE("cut before step " + std::to_string(cut) + ", the folder as before step " +
                             std::to_string(kept));
                TempFolder after;
                link_entries(top / ("before-" + std::to_string(kept)), after.path());
                ASSERT_EQ(failure_of([&] { build_command(after.path()); }), "no failure");
                ASSERT_TRUE(whole_pair(after));
                ASSERT_EQ(list_folder(after.path()), "sous-titres.srt\n" + pair_listing(after));
                ++cuts;
                old_pairs += read_file(after / kSubtitleTxt) == kOldTexts;
            }
        }
        RecordProperty(std::string("power cuts ") + variant.name, cuts);
        RecordProperty(std::string("old pairs after a power cut ") + variant.name, old_pairs);
        EXPECT_GT(old_pairs, 0);
        EXPECT_LT(old_pairs, cuts);
    }
}

// Each step of each command failing in turn: the command fails or completes,
// and after the next command the pair is whole, each output old or new, and
// nothing of the commands' own is left.
TEST(InterruptedCommit, AFaultAtAnyStepOfEachCommandLeavesWholeFiles) {
    const std::pair<const char*, std::function<void(WorkState&, const std::filesystem::path&)>> commands[] = {
        {"format",
         [](WorkState& state, const std::filesystem::path& folder) { format_command(state, folder); }},
        {"build", [](WorkState&, const std::filesystem::path& folder) { build_command(folder); }},
        {"synchro",
         [](WorkState& state, const std::filesystem::path& folder) {
             synchro_command(state, folder, {"00:00:00,000", "00:00:00,000", "01:00:00,000", "01:00:00,000"});
         }},
    };
    for (const Variant& variant : kVariants) {
        for (const auto& entry : commands) {
            const std::string name = entry.first;
            const auto& command = entry.second;
            SCOPED_TRACE(std::string(variant.name) + " " + name);
            int faults_injected = 0;
            for (int step = 1;; ++step) {
                ASSERT_LT(step, 200) << "the command never ran to its end";
                TempFolder folder;
                write_earlier_pair(folder);
                write_file(folder / kSousTitresSrt, "old\r\n");
                write_file(folder / kTitresDureeSrt, "older\r\n");
                int taken = 0;
                {
                    InjectedFaults faults;
                    shape(faults, variant);
                    auto recorded = disk_fault();
                    disk_fault() = [&](DiskStep at, std::intptr_t file) {
                        return ++taken == step ? EIO : recorded(at, file);
                    };
                    WorkState state;
                    failure_of([&] { command(state, folder.path()); });
                }
                if (taken < step) break;
                ++faults_injected;
                build_command(folder.path());
                ASSERT_TRUE(whole_pair(folder)) << "step " << step;
                ASSERT_EQ(list_folder(folder.path()), "sous-titres.srt\n" + pair_listing(folder) +
                                                          "titres-dur\xC3\xA9"
                                                          "e.srt\n")
                    << "step " << step;
                const std::string durations = read_file(folder / kTitresDureeSrt);
                ASSERT_TRUE(durations == "older\r\n" || name == "synchro") << "step " << step;
            }
            RecordProperty(std::string("faults ") + variant.name + " " + name, faults_injected);
            EXPECT_GT(faults_injected, 2);
        }
    }
}

// A journal whose commit can no longer be finished (its temporaries gone):
// Build refuses, saying what to do, and Format makes the pair anew.
TEST(InterruptedCommit, ACommitThatCannotBeFinishedIsRefusedUntilFormatRunsAgain) {
    for (const std::string& journal :
         {encode_journal({{"", ".subtitle.txt.0123456789ab.cuewright-tmp", "subtitle.txt", "1:2"}}),
          std::string("garbled")}) {
        TempFolder folder;
        write_earlier_pair(folder);
        write_file(folder / kCommitJournal, journal);
        WorkState state;
        EXPECT_EQ(
            failure_of([&] { build_command(folder.path()); }),
            "The last Format in " + folder.path().string() +
                " was interrupted and its subtitle.txt and subtitle.dat cannot be put together. Run Format "
                "again to make them anew.");
        EXPECT_EQ(list_folder(folder.path()), std::string(kCommitJournal) + "\n" + kPairListing);
        format_command(state, folder.path());
        EXPECT_EQ(list_folder(folder.path()), pair_listing(folder));
        EXPECT_EQ(read_file(folder / kKeptSubtitleTxt), kOldTexts);
        EXPECT_EQ(failure_of([&] { build_command(folder.path()); }), "no failure");
    }
}

// Format's copy of the subtitle.txt it replaces goes in with the pair, in
// the same commit; when it cannot, the pair stays old too.
TEST(InterruptedCommit, AKeptCopyIsCommittedWithThePair) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "third rename fails" : "all renames done");
        TempFolder folder;
        write_file(folder / kSubtitleTxt, kOldTexts);
        write_file(folder / kSubtitleDat, kOldTimes);
        write_file(folder / "subtitle.txt~", "older\r\n");
        InjectedFaults faults;
        if (fails) faults.fail(DiskStep::Replace, 4, EIO);  // the journal's, the pair's, then the copy's
        const std::string failure = failure_of([&] {
            Channels channels(folder.path());
            channels.open_write(2, kSubtitleTxt);
            channels.open_write(3, kSubtitleDat);
            channels.write_line(2, "new text");
            channels.write_line(3, "00:00:05,000 --> 00:00:06,000");
            channels.close_together(3, 2, KeptCopy{"subtitle.txt~", kOldTexts, kSubtitleTxt});
        });
        EXPECT_EQ(failure == "no failure", !fails) << failure;
        EXPECT_EQ(read_file(folder / kSubtitleTxt), fails ? kOldTexts : "new text\r\n");
        EXPECT_EQ(read_file(folder / kSubtitleDat), fails ? kOldTimes : "00:00:05,000 --> 00:00:06,000\r\n");
        EXPECT_EQ(read_file(folder / "subtitle.txt~"), fails ? "older\r\n" : kOldTexts);
        EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.txt\nsubtitle.txt~\n");
    }
}

}  // namespace
}  // namespace cuewright
