// Runs the built cuewright-open on temporary folders, with a stand-in for the
// window that records the folder it was started in.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "test_support.h"

namespace cuewright {
namespace {

namespace fs = std::filesystem;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

struct Run {
    // The exit code, or -1 when the shell did not end by exiting.
    int status;
    std::string err;
    std::string started_in;  // the window's folder; empty when no window started
    // The second line of the record with its newline. It is argc, so "1\n" means the program name
    // and no arguments.
    std::string window_arguments;
};

// Single quotes keep spaces and dollar signs literal in the shell. The text must not hold a single
// quote itself, as that would end the quoting early.
std::string quote(const std::string& text) {
    return "'" + text + "'";
}

// Runs `launcher` with `arguments` (already quoted for the shell) from `cwd`,
// without a display, so a failure never opens a message box.
Run launch(const fs::path& cwd, const std::string& arguments, const std::string& window = WINDOW_STAND_IN,
           const std::string& launcher = CUEWRIGHT_OPEN) {
    // The record and the error text get a folder of their own, so they do not show up in listings
    // of the folder under test.
    TempFolder capture;
    const auto record = capture / "record";
    std::string command = "cd " + quote(cwd.string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY";
    // An empty `window` removes the variable, even one inherited from the caller's environment, so
    // the launcher has to find its window by itself.
    command += window.empty() ? " -u CUEWRIGHT_OPEN_WINDOW" : " CUEWRIGHT_OPEN_WINDOW=" + quote(window);
    command += " CUEWRIGHT_STAND_IN_RECORD=" + quote(record.string()) + " " + quote(launcher) + " " +
               arguments + " >/dev/null 2>" + quote((capture / "err").string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256
    // and has to be unpacked.
    Run run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(capture / "err"), "", ""};
    // Read as soon as the shell returns, so this relies on the launcher not returning before the
    // window has written its record.
    if (fs::exists(record)) {
        const std::string lines = read_file(record);
        // The first newline parts the folder from the count: "/tmp/a\n1\n" gives "/tmp/a" and
        // "1\n".
        const auto end = lines.find('\n');
        run.started_in = lines.substr(0, end);
        run.window_arguments = lines.substr(end + 1);
    }
    return run;
}

// The folder as the window sees it, whether or not it exists yet.
std::string real_path(const fs::path& path) {
    // weakly_canonical resolves links in the part of the path that exists and only tidies the
    // rest, so a folder not yet made does not throw.
    return fs::weakly_canonical(path).string();
}

// The byte E9 followed by CR is not valid UTF-8, so a comparison with this text also catches a
// copy that was re-encoded on the way.
const std::string kSrt = "1\r\n00:00:01,000 --> 00:00:02,000\r\nUn.\xE9\r\n";

TEST(Launcher, WithNothingGivenTheWindowStartsInTheCurrentFolderWithoutArguments) {
    TempFolder folder;
    const auto run = launch(folder.path(), "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.started_in, real_path(folder.path()));
    EXPECT_EQ(run.window_arguments, "1\n");
}

TEST(Launcher, AFolderIsTheWorkingFolderHoweverItIsWritten) {
    TempFolder folder, elsewhere;
    fs::create_directory(folder / "films");
    // The absolute spellings are launched from an unrelated folder, so the right answer cannot
    // come from the current folder by accident.
    for (const std::string& given :
         {(folder / "films").string(), (folder / "films/").string(), (folder / "films/../films").string()}) {
        const auto run = launch(elsewhere.path(), quote(given));
        EXPECT_EQ(run.status, 0) << given;
        EXPECT_EQ(run.started_in, real_path(folder / "films")) << given;
    }
    EXPECT_EQ(launch(folder.path(), "films").started_in, real_path(folder / "films"));
    // Still empty: opening a folder puts no subtitle.srt and no further working folder into it.
    EXPECT_EQ(list_folder(folder / "films"), "");
}

TEST(Launcher, SubtitleSrtOpensTheFolderItIsIn) {
    TempFolder folder, elsewhere;
    write_file(folder / "subtitle.srt", kSrt);
    const auto run = launch(elsewhere.path(), quote((folder / "subtitle.srt").string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.started_in, real_path(folder.path()));
    // The name subtitle.srt is used in place, so no subtitle.cuewright appears beside it.
    EXPECT_EQ(list_folder(folder.path()), "subtitle.srt\n");
}

TEST(Launcher, AnyOtherFileGetsAWorkingFolderBesideItWithACopy) {
    TempFolder folder, elsewhere;
    write_file(folder / "Episode 3.srt", kSrt);
    // Taken before the launch, to show that the original keeps its time as well as its bytes.
    const auto before = fs::last_write_time(folder / "Episode 3.srt");
    const auto run = launch(elsewhere.path(), quote((folder / "Episode 3.srt").string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.started_in, real_path(folder / "Episode 3.cuewright"));
    EXPECT_EQ(list_folder(folder.path()), "Episode 3.cuewright\nEpisode 3.srt\n");
    EXPECT_EQ(list_folder(folder / "Episode 3.cuewright"), "subtitle.srt\n");
    EXPECT_EQ(read_file(folder / "Episode 3.cuewright/subtitle.srt"), kSrt);
    EXPECT_EQ(read_file(folder / "Episode 3.srt"), kSrt);
    EXPECT_EQ(fs::last_write_time(folder / "Episode 3.srt"), before);
}

TEST(Launcher, AFileNamedRelativeToTheCurrentFolderOrStartingWithADash) {
    TempFolder folder;
    write_file(folder / "ep.srt", kSrt);
    write_file(folder / "-x.srt", kSrt);
    EXPECT_EQ(launch(folder.path(), "ep.srt").started_in, real_path(folder / "ep.cuewright"));
    // The "--" ends the options; without it a name with a leading dash is read as an option, as in
    // the UnknownOption case.
    EXPECT_EQ(launch(folder.path(), "-- -x.srt").started_in, real_path(folder / "-x.cuewright"));
    EXPECT_EQ(read_file(folder / "-x.cuewright/subtitle.srt"), kSrt);
}

// Not named .srt, yet subtitles: a time line near the start is enough,
// in UTF-8, in an 8-bit set or in UTF-16 with its byte order mark.
TEST(Launcher, AFileNotNamedSrtIsTakenWhenItHoldsATimeLine) {
    using namespace std::string_literals;
    // The text is "1", then "0:0 --> 1", in little-endian UTF-16. The s suffix keeps the zero
    // bytes, where a plain C string would stop at the first. The literal is broken before each
    // digit 0 that follows a \0, because "\00" would be read as a single octal escape.
    const std::string utf16 = "\xFF\xFE"
                              "1\0\r\0\n\0"
                              "0\0:\0"
                              "0\0 \0-\0-\0>\0 \0"
                              "1\0\r\0\n\0"s;
    // ep.txt and ep.sub pass on their content, EP.SRT on its name alone, in capitals and with no
    // time line. In late.sub the time line starts at byte 4003, after 4000 newlines and "1\r\n",
    // so the search has to reach at least that far.
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"ep.txt", kSrt},
                                      {"EP.SRT", "not even subtitles"},
                                      {"ep.sub", utf16},
                                      {"late.sub", std::string(4000, '\n') + kSrt}}) {
        TempFolder folder;
        write_file(folder / name, bytes);
        const auto run = launch(folder.path(), quote(name));
        EXPECT_EQ(run.status, 0) << name << run.err;
        EXPECT_EQ(read_file(folder / (fs::path(name).stem().string() + ".cuewright") / "subtitle.srt"), bytes)
            << name;
    }
}

// The original changed after its copy was made: the window opens on the copy,
// and the notice says how to start again from the original.
TEST(Launcher, AnOriginalNewerThanItsCopyIsToldOf) {
    TempFolder folder;
    write_file(folder / "ep.srt", kSrt);
    fs::create_directory(folder / "ep.cuewright");
    write_file(folder / "ep.cuewright" / "subtitle.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nOld.\r\n");
    const auto copy_time = fs::last_write_time(folder / "ep.cuewright" / "subtitle.srt");
    // The time is set relative to the copy's own, so the result does not depend on how quickly the
    // two files were written.
    fs::last_write_time(folder / "ep.srt", copy_time + std::chrono::seconds(5));
    auto run = launch(folder.path(), "ep.srt");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.started_in, real_path(folder / "ep.cuewright"));
    EXPECT_EQ(run.err,
              "ep.srt in " + folder.path().string() + " changed after it was copied to subtitle.srt in " +
                  (folder / "ep.cuewright").string() +
                  "; the window works on that copy, kept as it is. To start again from ep.srt, delete "
                  "or rename subtitle.srt in " +
                  (folder / "ep.cuewright").string() + " and open the file again.\n");
    EXPECT_EQ(read_file(folder / "ep.cuewright" / "subtitle.srt"),
              "1\r\n00:00:01,000 --> 00:00:02,000\r\nOld.\r\n");

    // An older original, or a newer one with the same bytes, is no news.
    for (const auto& [bytes, offset] : {std::pair<std::string, int>{kSrt, -5}, {"same", 5}}) {
        write_file(folder / "ep.cuewright" / "subtitle.srt", bytes == "same" ? kSrt : "changed copy");
        // Set after the copy is rewritten, since writing gives the copy a new time to count from.
        fs::last_write_time(folder / "ep.srt", fs::last_write_time(folder / "ep.cuewright" / "subtitle.srt") +
                                                   std::chrono::seconds(offset));
        run = launch(folder.path(), "ep.srt");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "") << offset;
    }
}

TEST(Launcher, AnExistingWorkingFolderIsReusedAsItIs) {
    TempFolder folder;
    write_file(folder / "Episode 3.srt", kSrt);
    fs::create_directory(folder / "Episode 3.cuewright");
    // Differs from kSrt, so a fresh copy over the user's edits would be noticed.
    write_file(folder / "Episode 3.cuewright/subtitle.srt", "edited\r\n");
    write_file(folder / "Episode 3.cuewright/subtitle.txt", "translated\r\n");
    const auto run = launch(folder.path(), quote("Episode 3.srt"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.started_in, real_path(folder / "Episode 3.cuewright"));
    EXPECT_EQ(list_folder(folder / "Episode 3.cuewright"), "subtitle.srt\nsubtitle.txt\n");
    EXPECT_EQ(read_file(folder / "Episode 3.cuewright/subtitle.srt"), "edited\r\n");
    EXPECT_EQ(read_file(folder / "Episode 3.cuewright/subtitle.txt"), "translated\r\n");
}

// What decides on copying is whether subtitle.srt is there, not whether the folder is; other files
// in it stay.
TEST(Launcher, AnExistingWorkingFolderWithoutSubtitlesGetsTheCopy) {
    TempFolder folder;
    write_file(folder / "Episode 3.srt", kSrt);
    fs::create_directory(folder / "Episode 3.cuewright");
    write_file(folder / "Episode 3.cuewright/notes", "keep");
    EXPECT_EQ(launch(folder.path(), quote("Episode 3.srt")).status, 0);
    EXPECT_EQ(read_file(folder / "Episode 3.cuewright/subtitle.srt"), kSrt);
    EXPECT_EQ(read_file(folder / "Episode 3.cuewright/notes"), "keep");
}

TEST(Launcher, StartsTheWindowInstalledBesideIt) {
    TempFolder bin, folder;
    // With the variable unset, the launcher has to find a program named cuewright in its own
    // folder, which is neither the current folder nor the build's.
    fs::copy_file(CUEWRIGHT_OPEN, bin / "cuewright-open");
    fs::copy_file(WINDOW_STAND_IN, bin / "cuewright");
    const auto run = launch(folder.path(), "", "", (bin / "cuewright-open").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.started_in, real_path(folder.path()));
}

// A case the launcher refuses: what is in the folder before, the arguments,
// and the status and message expected. The window never starts and nothing
// in the folder changes.
struct Refusal {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(const fs::path&)> set_up;
    // Goes to the shell unquoted, so "a b" arrives as two arguments.
    std::string arguments;
    int status;
    // A function, because the messages name the temporary folder, which is known only once the
    // test runs.
    std::function<std::string(const std::string& folder)> message;
    bool needs_permissions = false;  // root reads and writes everything
};

// GoogleTest finds this overload by the namespace of Refusal and prints the case's name instead of
// its raw bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) {
    *out << refusal.name;
}

class LauncherRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(LauncherRefuses, WithAMessageAndNothingChanged) {
    const auto& refusal = GetParam();
    if (refusal.needs_permissions && ::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    TempFolder folder;
    refusal.set_up(folder.path());
    // Taken after the set-up and before the launch, so it holds just what the case put there.
    const std::string before = list_folder(folder.path());
    const auto run = launch(folder.path(), refusal.arguments);
    // Gives back the write permission that FolderWithoutWritePermission takes away; without it the
    // folder's entries could not be deleted afterwards.
    chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(run.status, refusal.status);
    EXPECT_EQ(run.err, refusal.message(folder.path().string()));
    EXPECT_EQ(run.started_in, "");
    // A working folder left behind by a refused start would show here as an extra name.
    EXPECT_EQ(list_folder(folder.path()), before);
}

void nothing(const fs::path&) {}

// Status 1 stands for a file or folder that cannot be used, status 2 for a wrong command line,
// which also prints the usage.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LauncherRefuses,
    ::testing::Values(
        Refusal{"MissingFile", nothing, "missing.srt", 1,
                [](const std::string& folder) {
                    return "Cannot open missing.srt in " + folder +
                           ": no such file. Give a subtitle file or a folder that exists and that you may "
                           "read.\n";
                }},
        Refusal{"FileInTheWayOfTheWorkingFolder",
                [](const fs::path& folder) {
                    write_file(folder / "ep.srt", kSrt);
                    write_file(folder / "ep.cuewright", "");
                },
                "ep.srt", 1,
                [](const std::string& folder) {
                    return "Cannot make the working folder ep.cuewright in " + folder +
                           ": file exists. Move the subtitle file to a folder you may write in, or move away "
                           "what has that name.\n";
                }},
        Refusal{
            "UnreadableFile",
            [](const fs::path& folder) {
                write_file(folder / "ep.srt", kSrt);
                // The name ends in .srt, so the refusal comes from the failed read and not from
                // the check of the content.
                chmod((folder / "ep.srt").c_str(), 0);
            },
            "ep.srt", 1,
            [](const std::string& folder) {
                return "Cannot open ep.srt in " + folder +
                       ": permission denied. Give a subtitle file or a folder that exists and that you may "
                       "read.\n";
            },
            true},
        Refusal{
            "FolderWithoutWritePermission",
            [](const fs::path& folder) {
                write_file(folder / "ep.srt", kSrt);
                // Mode 0500 still lets the launcher enter the folder and read ep.srt, so the first
                // step to fail is making the working folder.
                chmod(folder.c_str(), 0500);
            },
            "ep.srt", 1,
            [](const std::string& folder) {
                return "Cannot make the working folder ep.cuewright in " + folder +
                       ": permission denied. Move the subtitle file to a folder you may write in, or move "
                       "away what has that name.\n";
            },
            true},
        Refusal{"TwoArguments", nothing, "a b", 2,
                [](const std::string&) {
                    return "cuewright-open: give one file or folder, not more\nusage: cuewright-open [--ask] "
                           "[FILE | FOLDER]\n";
                }},
        Refusal{
            "UnknownOption", nothing, "-x", 2,
            [](const std::string&) {
                return "cuewright-open: unknown option -x\nusage: cuewright-open [--ask] [FILE | FOLDER]\n";
            }},
        Refusal{
            "AVideo",
            [](const fs::path& folder) {
                // The length 18 is given because the header holds zero bytes. The time line at the
                // end starts at byte 10018, beyond the part that is searched, so the file is
                // refused although it holds one.
                write_file(folder / "film.mkv", std::string("\x1a\x45\xdf\xa3\0\0\0\x01matroska\r\n", 18) +
                                                    std::string(10000, '\x7f') + "0:1 --> 2");
            },
            "film.mkv", 1,
            [](const std::string& folder) {
                return "Cannot open film.mkv in " + folder +
                       ": it is not a subtitle file (its name does not end in .srt and its first kilobytes "
                       "hold no time line such as 00:00:01,000 --> 00:00:04,000). Give a SubRip subtitle "
                       "file, or the folder to work in.\n";
            }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Launcher, AWindowThatCannotStartIsReported) {
    TempFolder folder;
    // Nothing creates "none", so starting it fails and the launcher must still be there to report
    // the system's error.
    const auto run = launch(folder.path(), "", (folder / "none").string());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Cannot start the Cuewright window " + (folder / "none").string() +
                  ": No such file or directory. Install Cuewright again, so that cuewright is beside "
                  "cuewright-open.\n");
}

}  // namespace
}  // namespace cuewright
