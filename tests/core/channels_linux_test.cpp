// What only Linux has: links, named pipes, sockets and devices in a working
// folder, signals, and the lock on temporary files.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "commands/build.h"
#include "commands/format.h"
#include "core/files/channels.h"
#include "core/files/line_output.h"
#include "core/files/signals.h"
#include "core/files/temporary_files.h"
#include "core/files/working_folder.h"
#include "core/messages/failure.h"
#include "fault_injection.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::failure_of;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

TEST(Channels, ARewrittenFileKeepsItsPermissionsAndALinkStaysALink) {
    namespace fs = std::filesystem;
    TempFolder folder;
    fs::create_directory(folder / "elsewhere");
    write_file(folder / "elsewhere" / "real.txt", "old\r\n");
    // Mode 0600 differs from the 0644 that a new file gets under the usual umask of 022, so a
    // replacement file made without copying the old mode shows up in the permission check below.
    fs::permissions(folder / "elsewhere" / "real.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(folder / "elsewhere" / "real.txt", folder / "out.txt");
    Channels channels(folder.path());
    channels.open_write(2, "out.txt");
    channels.write_line(2, "new");
    channels.close(2);
    EXPECT_TRUE(fs::is_symlink(folder / "out.txt"));
    EXPECT_EQ(read_file(folder / "elsewhere" / "real.txt"), "new\r\n");
    EXPECT_EQ(fs::status(folder / "elsewhere" / "real.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    // The real file must be the sole entry in the folder the link leads to: a temporary left
    // beside it would add a second line.
    EXPECT_EQ(list_folder(folder / "elsewhere"), "real.txt\n");
}

// What a name in the working folder can be besides a file.
enum class Kind { NamedPipe, Socket, LinkToDevice, LinkToNamedPipe };

// One parameter of NotAFile. For the two link kinds, `described` speaks of what the link leads to,
// not of the link, since that is what the failure message must report.
struct Special {
    const char* name;
    Kind kind;
    const char* described;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Special. Without it a failing case would be printed as raw bytes.
void PrintTo(const Special& special, std::ostream* out) {
    *out << special.name;
}

// Returns void because the ASSERT macros return from the function they stand in. They leave this
// helper alone, not the test that called it.
void make_special(const std::filesystem::path& path, Kind kind) {
    switch (kind) {
        case Kind::NamedPipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case Kind::LinkToNamedPipe:
            // The pipe gets a name of its own, x.txt.pipe for x.txt, and the link points to it by
            // that bare name, which resolves from the folder the link is in.
            ASSERT_EQ(::mkfifo((path.string() + ".pipe").c_str(), 0644), 0);
            std::filesystem::create_symlink(path.filename().string() + ".pipe", path);
            break;
        case Kind::LinkToDevice: std::filesystem::create_symlink("/dev/null", path); break;
        case Kind::Socket: {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The strict comparison leaves room for the terminating null that strcpy adds. Linux
            // gives sun_path 108 bytes, so a path of 107 characters passes and one of 108 stops
            // here.
            ASSERT_LT(path.string().size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, path.c_str());
            // Binding is what creates the entry in the folder. Closing the descriptor afterwards
            // does not remove it, so the test still finds a socket under this name.
            ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
            break;
        }
    }
}

class NotAFile : public ::testing::TestWithParam<Special> {};

// Refused on both sides without waiting on a pipe, and without the device,
// the pipe, the socket or a link being replaced.
TEST_P(NotAFile, IsRefusedAsInputAndAsOutputAndStaysAsItWas) {
    TempFolder folder;
    make_special(folder / "x.txt", GetParam().kind);
    const std::string before = list_folder(folder.path());
    Channels channels(folder.path());
    const std::string expected_read = "Cannot open x.txt in " + folder.path().string() + ": it is " +
                                      GetParam().described + ", not a regular file.";
    // rfind with position 0 can match at the very start alone, so this is a starts-with check that
    // leaves the end of the message open. A plain blocking open of a pipe without a writer would
    // hang here instead of failing.
    EXPECT_EQ(failure_of([&] { channels.open_read(1, "x.txt"); }).rfind(expected_read, 0), 0u);
    // The refusal has to come from open_write itself: no line is written and nothing is closed in
    // this call.
    const std::string written = failure_of([&] { channels.open_write(2, "x.txt"); });
    EXPECT_NE(written.find(std::string("it is ") + GetParam().described +
                           ", not a regular file. Nothing was written"),
              std::string::npos)
        << written;
    EXPECT_EQ(list_folder(folder.path()), before);
    // status follows links, and this looks at the device itself: had the output been replaced
    // through the link by a user allowed to do so, a regular file would now stand here.
    EXPECT_EQ(std::filesystem::status("/dev/null").type(), std::filesystem::file_type::character);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFile,
                         ::testing::Values(Special{"NamedPipe", Kind::NamedPipe, "a named pipe"},
                                           Special{"Socket", Kind::Socket, "a socket"},
                                           Special{"LinkToDevice", Kind::LinkToDevice, "a device"},
                                           Special{"LinkToNamedPipe", Kind::LinkToNamedPipe, "a named pipe"}),
                         testing::CaseName());

TEST(Channels, ADanglingLinkIsWrittenThroughWhenItsFolderExists) {
    namespace fs = std::filesystem;
    TempFolder folder;
    fs::create_directory(folder / "elsewhere");
    // A relative target resolves from the folder that holds the link, not from the current
    // directory of the process, so this leads to elsewhere/new.txt inside the temporary folder.
    // The file does not exist yet, but its folder does.
    fs::create_symlink("elsewhere/new.txt", folder / "out.txt");
    Channels channels(folder.path());
    channels.open_write(2, "out.txt");
    channels.write_line(2, "new");
    channels.close(2);
    EXPECT_TRUE(fs::is_symlink(folder / "out.txt"));
    EXPECT_EQ(read_file(folder / "elsewhere" / "new.txt"), "new\r\n");
    EXPECT_EQ(list_folder(folder / "elsewhere"), "new.txt\n");
}

TEST(Channels, ALinkFailureNamesTheFolderTheFileIsReallyIn) {
    namespace fs = std::filesystem;
    TempFolder folder;
    // The folder "nowhere" is never created, so here even the place where the output would land is
    // missing.
    fs::create_symlink("nowhere/new.txt", folder / "dangling.txt");
    fs::create_directory(folder / "elsewhere");
    write_file(folder / "elsewhere" / "locked.txt", "old\r\n");
    // Without write permission on the folder no entry can be created or replaced in it, although
    // locked.txt itself is still an ordinary file that its owner may write.
    fs::permissions(folder / "elsewhere", fs::perms(0555));
    fs::create_symlink(folder / "elsewhere" / "locked.txt", folder / "locked.txt");
    // The two links lead to each other and never reach a file, so there is no real folder to name
    // and the message expected below gives loop-a in the working folder.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    const std::string before = list_folder(folder.path());
    Channels channels(folder.path());
    EXPECT_EQ(failure_of([&] { channels.open_write(2, "dangling.txt"); })
                  .rfind("Cannot write new.txt (linked from dangling.txt) in " +
                             (folder / "nowhere").string() + ": the folder does not exist.",
                         0),
              0u);
    EXPECT_EQ(failure_of([&] { channels.open_write(2, "loop-a"); })
                  .rfind("Cannot write loop-a in " + folder.path().string() +
                             ": too many levels of symbolic links.",
                         0),
              0u);
    if (::geteuid() != 0) {  // root writes anywhere
        // Opening and closing share one lambda, so the test accepts the failure from either call.
        // What counts is that the message names the folder behind the link.
        EXPECT_EQ(failure_of([&] {
                      channels.open_write(2, "locked.txt");
                      channels.close(2);
                  })
                      .rfind("Cannot write locked.txt (linked from locked.txt) in " +
                                 (folder / "elsewhere").string(),
                             0),
                  0u);
    }
    // Removing locked.txt needs write permission on its folder, so it is given back before the
    // temporary folder is cleaned up.
    fs::permissions(folder / "elsewhere", fs::perms(0755));
    EXPECT_EQ(list_folder(folder.path()), before);
    EXPECT_EQ(list_folder(folder / "elsewhere"), "locked.txt\n");
}

// A temporary file left by a killed command (of a working file or of
// Format's kept copy) is removed by the next one that works in the folder;
// one whose writer is still at work is not.
TEST(Channels, TheNextCommandRemovesTemporariesNobodyHolds) {
    TempFolder folder;
    testing::InjectedFaults faults;
    // The unfinished output has to be visible as a named entry, because the test looks for it in
    // folder listings.
    faults.without_unnamed_files();
    WorkingFolder beside(folder.path(), false);  // a writer outside any command
    // This output stays uncommitted until the end of the test, so its temporary has a live writer
    // while the clean-up runs.
    LineOutput writing(beside, "sous-titres.srt");
    writing.write_line("in progress");
    const std::string stale = temporary_name("subtitle.txt");
    // Written as a plain file, this has the name of a temporary but no writer holding it, which is
    // the state a killed command leaves behind.
    write_file(folder / stale, "half written");
    const std::string stale_copy = temporary_name("subtitle.txt~");
    write_file(folder / stale_copy, "half a kept copy");
    write_file(folder / ".subtitle.txt.notes", "the user's");
    const std::string writing_now = list_folder(folder.path());
    // The four entries are the temporary being written, the two stale ones and the user's notes.
    // Without this check the later searches for absent names could pass because the files had
    // never been there.
    ASSERT_EQ(std::count(writing_now.begin(), writing_now.end(), '\n'), 4) << writing_now;
    { Channels next(folder.path()); }
    // Nothing was opened through `next`, so constructing a Channels is enough to run the clean-up.
    const std::string left = list_folder(folder.path());
    EXPECT_EQ(left.find(stale), std::string::npos) << left;
    EXPECT_EQ(left.find(stale_copy), std::string::npos) << left;
    EXPECT_NE(left.find(".sous-titres.srt."), std::string::npos) << left;
    EXPECT_NE(left.find(".subtitle.txt.notes"), std::string::npos) << left;
    // Committing now shows that the writer was undisturbed: its temporary becomes sous-titres.srt,
    // and the user's notes are the sole other entry.
    writing.commit();
    EXPECT_EQ(list_folder(folder.path()), ".subtitle.txt.notes\nsous-titres.srt\n");
}

// The clean-up removes only what the program makes for its working files,
// in the working folder: a file of the user's that looks like a temporary
// stays, and so do the folders outputs link to, even when what lies there
// has a temporary's name.
TEST(Channels, TheCleanUpLeavesWhatIsNotOurs) {
    namespace fs = std::filesystem;
    TempFolder folder;
    fs::create_directory(folder / "elsewhere");
    const std::string ours = temporary_name("subtitle.dat");
    // This has the shape of a temporary's name but is built on notes.txt, which is not one of the
    // program's working files, so the shape alone must not be enough for removal.
    const std::string lookalike = ".notes.txt.0123456789ab.cuewright-tmp";
    write_file(folder / lookalike, "the user's");
    write_file(folder / ours, "left by a kill");
    // The same name as the stale file in the working folder, so the location is all that tells the
    // two apart.
    write_file(folder / "elsewhere" / ours, "another folder's");
    write_file(folder / "elsewhere" / "sous-titres.srt", "old\r\n");
    fs::create_symlink(folder / "elsewhere" / "sous-titres.srt", folder / "sous-titres.srt");
    {
        Channels next(folder.path());
        // Writing through the link makes the command work in the other folder too, which is the
        // moment when a clean-up reaching too far would remove the file there.
        next.open_write(2, "sous-titres.srt");
        next.write_line(2, "new");
        next.close(2);
    }
    EXPECT_EQ(list_folder(folder.path()), lookalike + "\nelsewhere\nsous-titres.srt\n");
    EXPECT_EQ(list_folder(folder / "elsewhere"), ours + "\nsous-titres.srt\n");
    EXPECT_EQ(read_file(folder / "elsewhere" / "sous-titres.srt"), "new\r\n");
}

// An output is followed through as many links as the system follows for an
// input, and refused, naming it, beyond.
TEST(Channels, AnOutputFollowsAsManyLinksAsTheSystem) {
    namespace fs = std::filesystem;
    // Linux follows at most 40 symbolic links while resolving one path, so 40 is the last chain
    // that works and 41 the first that fails.
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        TempFolder folder;
        write_file(folder / "end.txt", "old\r\n");
        std::string next = "end.txt";
        // The chain is built from its end, as each link needs the name of the next. With three
        // links, link3 leads to end.txt, link2 to link3 and link1 to link2, so opening link1
        // passes through all three.
        for (int i = links; i >= 1; --i) {
            const std::string name = "link" + std::to_string(i);
            fs::create_symlink(next, folder / name);
            next = name;
        }
        // Opening the chain directly asks the system for its own answer. If its limit were not 40,
        // the check below would fail and show that the test's numbers are off, rather than the
        // output code.
        const bool readable = std::ifstream(folder / "link1").good();
        EXPECT_EQ(readable, links == 40);
        Channels channels(folder.path());
        const std::string failure = failure_of([&] {
            channels.open_write(2, "link1");
            channels.write_line(2, "new");
            channels.close(2);
        });
        if (links == 40) {
            // "no failure" is the text failure_of gives when the call it runs does not fail.
            EXPECT_EQ(failure, "no failure");
            EXPECT_EQ(read_file(folder / "end.txt"), "new\r\n");
        } else {
            EXPECT_EQ(failure.rfind("Cannot write link1 in " + folder.path().string() +
                                        ": too many levels of symbolic links.",
                                    0),
                      0u)
                << failure;
            EXPECT_EQ(read_file(folder / "end.txt"), "old\r\n");
        }
    }
}

// Names that lead to one file, as a command sees them.
struct SameFile {
    const char* name;
    // Turns the ordinary files written at the start of the test into the clash. It runs before the
    // listing and the contents are recorded, so its links belong to the state that must be kept.
    std::function<void(const std::filesystem::path& folder)> make;
    std::function<void(const std::filesystem::path& folder)> run;
    const char* written;  // the output refused
    const char* other;    // the file it is
    // Picks the wording of the message: true for "which this command reads", false for "which this
    // command also writes".
    bool other_read;
};

void PrintTo(const SameFile& same, std::ostream* out) {
    *out << same.name;
}

// Makes `from` a link whose target is the text `to`, in the reverse order of create_symlink's
// arguments. The target is stored as given, so a bare name resolves inside `folder`.
void link(const std::filesystem::path& folder, const char* from, const char* to) {
    std::filesystem::create_symlink(to, folder / from);
}

class OneFileUnderTwoNames : public ::testing::TestWithParam<SameFile> {};

// Refused before anything is written, naming both names and saying what to
// do; every file stays as it was, and no temporary is left.
TEST_P(OneFileUnderTwoNames, IsRefusedAndNothingIsWritten) {
    const SameFile& same = GetParam();
    TempFolder folder;
    write_file(folder / "subtitle.srt", crlf({"1", "00:00:01,000 --> 00:00:02,000", "One."}));
    write_file(folder / "subtitle.txt", "old text\r\n");
    write_file(folder / "subtitle.dat", "00:09:00,000 --> 00:09:01,000\r\n");
    write_file(folder / "sous-titres.srt", "translated\r\n");
    same.make(folder.path());
    const std::string before = list_folder(folder.path());
    std::map<std::string, std::string> contents;
    // exists follows links, so a link to a missing file is skipped, as it has no bytes to record.
    // A link to a present file is recorded under its own name with the target's bytes.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (std::filesystem::exists(entry.path()))
            contents[entry.path().filename()] = read_file(entry.path());

    const std::string failure = failure_of([&] { same.run(folder.path()); });

    // The whole message is compared, so the order of the two names matters: the refused output
    // comes first and the file it clashes with second.
    EXPECT_EQ(failure,
              std::string("Cannot write ") + same.written + " in " + folder.path().string() +
                  ": it is the same file as " + same.other +
                  (same.other_read ? ", which this command reads" : ", which this command also writes") +
                  " (a link leads from one name to the other, or both lead to one file). Nothing was "
                  "written. Make " +
                  same.written + " a file of its own, then run the command again.");
    EXPECT_EQ(list_folder(folder.path()), before);
    for (const auto& [name, bytes] : contents) EXPECT_EQ(read_file(folder / name), bytes) << name;
}

// Gives the command the shape of SameFile::run, which takes the folder and returns nothing.
void format(const std::filesystem::path& folder) {
    format_command(folder);
}

void build(const std::filesystem::path& folder) {
    build_command(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneFileUnderTwoNames,
    ::testing::Values(
        SameFile{"FormatTimesLinkedToTexts",
                 [](const auto& folder) {
                     // create_symlink fails when the name is taken, so the ordinary file has to go
                     // first.
                     std::filesystem::remove(folder / "subtitle.dat");
                     link(folder, "subtitle.dat", "subtitle.txt");
                 },
                 format, "subtitle.dat", "subtitle.txt", false},
        SameFile{"FormatOutputsHardLinked",
                 [](const auto& folder) {
                     std::filesystem::remove(folder / "subtitle.dat");
                     // Neither name is a link here. Both are equal entries for one file, so
                     // resolving links cannot reveal the clash; the identity of the file itself
                     // has to be compared.
                     std::filesystem::create_hard_link(folder / "subtitle.txt", folder / "subtitle.dat");
                 },
                 format, "subtitle.dat", "subtitle.txt", false},
        SameFile{"FormatOutputsLinkedToOneMissingFile",
                 [](const auto& folder) {
                     std::filesystem::remove(folder / "subtitle.txt");
                     std::filesystem::remove(folder / "subtitle.dat");
                     // Both targets are missing, so there is no file whose identity could be
                     // compared, and they are spelled differently, "both.txt" and "./both.txt", so
                     // comparing the link texts would not find the clash either.
                     link(folder, "subtitle.txt", "both.txt");
                     link(folder, "subtitle.dat", "./both.txt");
                 },
                 format, "subtitle.dat", "subtitle.txt", false},
        SameFile{"FormatTextsLinkedToItsInput",
                 [](const auto& folder) {
                     std::filesystem::remove(folder / "subtitle.txt");
                     // Writing the texts through this link would overwrite the subtitles that the
                     // same command takes as its input.
                     link(folder, "subtitle.txt", "subtitle.srt");
                 },
                 format, "subtitle.txt", "subtitle.srt", true},
        SameFile{"BuildOutputLinkedToTexts",
                 [](const auto& folder) {
                     std::filesystem::remove(folder / "sous-titres.srt");
                     link(folder, "sous-titres.srt", "subtitle.txt");
                 },
                 build, "sous-titres.srt", "subtitle.txt", true},
        SameFile{"KeptCopyLinkedToTimes",
                 [](const auto& folder) { link(folder, "subtitle.txt~", "subtitle.dat"); },
                 [](const auto& folder) {
                     // Channels is driven directly because the clash lies with the kept copy,
                     // whose name is first given to close_together. The two outputs opened before
                     // it are different files and do not clash with each other.
                     Channels channels(folder);
                     channels.open_write(2, "subtitle.txt");
                     channels.open_write(3, "subtitle.dat");
                     channels.close_together(2, 3, KeptCopy{"subtitle.txt~", "old text\r\n", "subtitle.txt"});
                 },
                 "subtitle.txt~", "subtitle.dat", false}),
    testing::CaseName());

// The working folder is the one opened and locked first: a link to it
// re-pointed to another folder while Format runs moves nothing.
TEST(Channels, AWorkingFolderLinkRePointedWhileACommandRunsMovesNothing) {
    namespace fs = std::filesystem;
    TempFolder top;
    fs::create_directory(top / "a");
    fs::create_directory(top / "b");
    write_file(top / "a" / "subtitle.srt", crlf({"1", "00:00:01,000 --> 00:00:02,000", "One."}));
    write_file(top / "a" / "subtitle.txt", "Earlier.\r\n");
    write_file(top / "b" / "subtitle.srt", crlf({"1", "00:00:05,000 --> 00:00:06,000", "Other."}));
    write_file(top / "b" / "subtitle.txt", "Other earlier.\r\n");
    fs::create_directory_symlink("a", top / "link");
    {
        testing::InjectedFaults faults;
        // Runs at disk steps while the command works. The first call re-points the link from a to
        // b; later calls find it already reading "b" and return.
        faults.on_step = [&](DiskStep) {
            if (fs::read_symlink(top / "link") == "b") return;
            // Removing a symbolic link takes away the link itself and leaves folder a and its
            // files in place.
            fs::remove(top / "link");
            fs::create_directory_symlink("b", top / "link");
        };
        format_command(top / "link");
    }
    // Proves that the callback did run. Had the link still led to a, the checks below would pass
    // without showing anything.
    ASSERT_EQ(fs::read_symlink(top / "link"), "b");
    EXPECT_EQ(read_file(top / "a" / "subtitle.txt"), "One.\r\n");
    EXPECT_EQ(read_file(top / "a" / "subtitle.dat"), "00:00:01,000 --> 00:00:02,000\r\n");
    // The text from before the run must be kept in folder a too, beside the new files, and not
    // where the link leads by now.
    EXPECT_EQ(read_file(top / "a" / "subtitle.txt~"), "Earlier.\r\n");
    EXPECT_EQ(list_folder(top / "b"), "subtitle.srt\nsubtitle.txt\n");
    EXPECT_EQ(read_file(top / "b" / "subtitle.txt"), "Other earlier.\r\n");
}

// Whether another command could lock `folder` now.
bool locked_by_another(const std::filesystem::path& folder) {
    // An flock lock belongs to the open file description, so a fresh open conflicts with a lock
    // held by this same process just as it would with one held by another.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // LOCK_NB makes a held lock return at once with EWOULDBLOCK instead of waiting. Checking errno
    // keeps other errors from counting as locked: a failed open gives -1, flock then sets EBADF,
    // and the result is false. If the lock is obtained, closing the descriptor releases it.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

// An output that leads into another folder locks that folder as well, for
// as long as the command runs, so that commands there or from elsewhere
// that write its files wait for it.
TEST(Channels, TheFolderAnOutputLandsInIsLockedWithTheWorkingFolder) {
    namespace fs = std::filesystem;
    TempFolder folder, elsewhere;
    write_file(folder / "subtitle.srt", crlf({"1", "00:00:01,000 --> 00:00:02,000", "One."}));
    // The target does not exist yet, so the folder to lock has to be worked out from the link and
    // not from an existing file.
    fs::create_symlink(elsewhere / "subtitle.txt", folder / "subtitle.txt");
    std::vector<bool> locked;
    {
        testing::InjectedFaults faults;
        faults.on_step = [&](DiskStep step) {
            // Each replacement adds one entry, true if both folders are locked at that moment.
            // Comparing with three true values checks the number of replacements as well as the
            // locks.
            if (step == DiskStep::Replace)
                locked.push_back(locked_by_another(folder.path()) && locked_by_another(elsewhere.path()));
        };
        format_command(folder.path());
    }
    EXPECT_EQ(locked, std::vector<bool>(3, true));  // the journal, subtitle.dat, subtitle.txt
    // The lock must end with the command, or later commands in that folder would be held up.
    EXPECT_FALSE(locked_by_another(elsewhere.path()));
    EXPECT_EQ(read_file(elsewhere / "subtitle.txt"), "One.\r\n");
}

// Two commands, each in its own folder with an output leading into the
// other's, each holding its own folder when it opens that output: they take
// the folders in one order and both complete, where each waiting for the
// other would wait for ever. Run in a child process, ended if it hangs.
TEST(Channels, CommandsWhoseOutputsLeadIntoEachOthersFoldersBothComplete) {
    namespace fs = std::filesystem;
    TempFolder one, other;
    fs::create_symlink(other / "from-one.txt", one / "sous-titres.srt");
    fs::create_symlink(one / "from-other.txt", other / "sous-titres.srt");
    // Threads that wait for each other cannot be ended from within their process, whereas a child
    // process can be killed, so a deadlock becomes a failure and not a hanging test run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Each thread counts itself once its Channels is constructed, and so holds its own folder,
        // then spins until both have done so. Without this meeting point one command could finish
        // before the other began, and the order of locking would go untested.
        std::atomic<int> holding{0};
        const auto command = [&](const std::filesystem::path& folder) {
            Channels channels(folder);
            ++holding;
            while (holding < 2) std::this_thread::yield();
            channels.open_write(3, "sous-titres.srt");
            channels.write_line(3, folder.filename().string());
            channels.close(3);
        };
        // The child leaves through _exit after both joins, which skips destructors: the parent
        // still has to read the two temporary folders.
        std::thread first(command, one.path()), second(command, other.path());
        first.join();
        second.join();
        ::_exit(0);
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child is running, so this polls up to 1000 times
    // at 10 ms, about ten seconds, and stops as soon as the child has ended.
    for (int waited = 0; waited < 1000 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the loop has already collected the child, this call returns -1 and leaves `status` as it
    // was. A result of 0 means that the child is still running after the whole wait.
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the two commands waited for each other";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Each command wrote the name of its own folder, so this also shows that the two outputs did
    // not change places.
    EXPECT_EQ(read_file(other / "from-one.txt"), one.path().filename().string() + "\r\n");
    EXPECT_EQ(read_file(one / "from-other.txt"), other.path().filename().string() + "\r\n");
}

// A signal that ends the program removes the temporary files it was
// writing, and the program ends with that signal's status.
TEST(Channels, AnEndingSignalRemovesTheTemporariesAndEndsTheProgramWithIt) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder folder;
        // The signal has to end a real process, and the fault settings and signal handling set up
        // in the child do not reach the test program.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            testing::InjectedFaults faults;
            faults.without_unnamed_files();
            // Set up before the output is opened, so that the temporary is covered from the moment
            // it exists.
            remove_temporaries_on_signals();
            WorkingFolder beside(folder.path(), false);  // a writer outside any command
            LineOutput output(beside, "out.txt");
            output.write_line("never committed");
            if (list_folder(folder.path()).empty())
                ::_exit(3);  // nothing to remove: the test would prove nothing
            // The process should end inside this call. Exit status 4 would mean that raise
            // returned, and 3 that no temporary was visible beforehand; the parent prints the
            // status if the child was not ended by a signal.
            std::raise(signal);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        // The parent must see the very signal that was raised, as a shell would, and not an
        // ordinary exit made after the clean-up.
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(list_folder(folder.path()), "");
    }
}

}  // namespace
}  // namespace cuewright
