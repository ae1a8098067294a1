// Runs the built cuewright-cli under the faults a command line meets on
// Linux: a full or closed standard output, too little memory, the file size
// limit, and the signals that end a program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "core/files/working_folder.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::list_folder;
using testing::read_file;
using testing::subtitles;
using testing::TempFolder;
using testing::write_file;

struct Limit {
    int resource;
    rlim_t value;
};

// Starts the program in `cwd` with standard output and error in `capture`
// (or /dev/null) and an optional resource limit.
pid_t start(const std::filesystem::path& cwd, const std::vector<std::string>& arguments,
            const std::filesystem::path& capture = "/dev/null", Limit limit = {RLIMIT_AS, RLIM_INFINITY}) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    std::vector<char*> argv{const_cast<char*>(CUEWRIGHT_CLI)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int out = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::dup2(out, 1);
    ::dup2(out, 2);
    const rlimit value{limit.value, limit.value};
    if (limit.value != RLIM_INFINITY) ::setrlimit(limit.resource, &value);
    ::execv(CUEWRIGHT_CLI, argv.data());
    ::_exit(127);
}

int wait_for(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

int exit_status(pid_t child) {
    const int status = wait_for(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child's wait status once it has ended, or nullopt when it is still
// running after `limit` (it is then killed).
std::optional<int> ended_within(pid_t child, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

int shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliReliability, VerboseOutputToAFullOrClosedStandardOutputFails) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(2, 'a', 0));
    const std::string cli = std::string("cd '") + folder.path().string() + "' && '" CUEWRIGHT_CLI "' ";
    const std::string err = (folder / "err").string();
    // The files were replaced all the same, and the message says so.
    EXPECT_EQ(shell(cli + "-v format >/dev/full 2>'" + err + "'"), 1);
    EXPECT_EQ(read_file(err),
              "cuewright-cli: Format done, but the report could not be written to standard output: No space "
              "left on device\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "subtitle.dat"));
    std::filesystem::remove(folder / "subtitle.txt");
    EXPECT_EQ(shell(cli + "-v format >&- 2>'" + err + "'"), 1);
    EXPECT_EQ(read_file(err),
              "cuewright-cli: Format done, but the report could not be written to standard output: Bad file "
              "descriptor\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "subtitle.txt"));
    EXPECT_EQ(shell(cli + "--help >/dev/full 2>/dev/null"), 1);
    // Without -v nothing is printed, so nothing fails; a closed output does
    // not end up inside a working file.
    EXPECT_EQ(shell(cli + "format >&- 2>'" + err + "'"), 0);
    EXPECT_EQ(read_file(folder / "subtitle.txt"),
              "Subtitle a1 says something, and a little more.\r\nSubtitle a2 says something, and a little "
              "more.\r\n");
}

TEST(CliReliability, RunningOutOfMemoryNamesTheCommandAndTheFileAndTouchesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#else
    TempFolder folder;
    std::string huge_line;
    huge_line.resize(30'000'000, 'a');  // 30 MB under a 60 MB address space
    write_file(folder / "subtitle.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + huge_line + "\r\n");
    write_file(folder / "subtitle.txt", "old\r\n");
    const std::string before = list_folder(folder.path());
    TempFolder capture;
    const pid_t child = start(folder.path(), {"format"}, capture / "out", {RLIMIT_AS, 60'000'000});
    EXPECT_EQ(exit_status(child), 1);
    EXPECT_EQ(read_file(capture / "out"),
              "cuewright-cli: Format ran out of memory: subtitle.srt in " + folder.path().string() +
                  " is too large to format. Nothing was written. Split the subtitles "
                  "into smaller files, or check that the input is a subtitle file and "
                  "not some other kind.\n");
    EXPECT_EQ(list_folder(folder.path()), before);
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "old\r\n");
#endif
}

// One huge line costs Format about twice its size at most: the line as read,
// and its text joined, written from there without a further copy.
TEST(CliReliability, FormatOfOneHugeLinePeaksAtAboutTwiceTheLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own memory would be measured too";
#else
    TempFolder folder;
    constexpr std::size_t kLine = 48'000'000;
    write_file(folder / "subtitle.srt",
               "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + std::string(kLine, 'a') + "\r\n");
    const pid_t child = start(folder.path(), {"format"});
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(std::filesystem::file_size(folder / "subtitle.txt"), kLine + 2);
    // ru_maxrss is in KiB; the program itself and its blocks take a few MB.
    const std::size_t peak = std::size_t(usage.ru_maxrss) * 1024;
    EXPECT_LE(peak, 2 * kLine + 16'000'000)
        << peak / 1'000'000 << " MB for a line of " << kLine / 1'000'000 << " MB";
#endif
}

// Beyond the file size limit (ulimit -f) the write fails with a message
// instead of SIGXFSZ ending the program without a word.
TEST(CliReliability, AnOutputBeyondTheFileSizeLimitFailsWithAMessage) {
    TempFolder folder, capture;
    write_file(folder / "subtitle.srt", subtitles(2000, 'a', 0));
    write_file(folder / "subtitle.dat", "old\r\n");
    const std::string before = list_folder(folder.path());
    // The times (62 KB) fit under the limit, the texts (96 KB) do not.
    const pid_t child = start(folder.path(), {"format"}, capture / "out", {RLIMIT_FSIZE, rlim_t{64} * 1024});
    EXPECT_EQ(exit_status(child), 1);
    EXPECT_EQ(read_file(capture / "out")
                  .rfind("cuewright-cli: Cannot write subtitle.txt in " + folder.path().string() +
                             ": file too large.",
                         0),
              0u)
        << read_file(capture / "out");
    EXPECT_EQ(list_folder(folder.path()), before);
    EXPECT_EQ(read_file(folder / "subtitle.dat"), "old\r\n");
}

// Another program holding an output locked (flock, exclusively) neither
// holds Format up nor keeps it from being ended.
TEST(CliReliability, FormatDoesNotWaitForAProgramHoldingAnOutputLocked) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    write_file(folder / "subtitle.dat", "old\r\n");
    write_file(folder / "subtitle.txt", "old\r\n");
    const int held = ::open((folder / "subtitle.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const auto status = ended_within(start(folder.path(), {"format"}), std::chrono::seconds(10));
    ::close(held);
    ASSERT_TRUE(status.has_value()) << "Format waited for the other program";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\nsubtitle.txt~\n");
}

// A command waiting for another to leave the folder ends at Ctrl+C, SIGTERM
// or SIGHUP with nothing changed.
TEST(CliReliability, ACommandWaitingForTheFolderEndsOnASignal) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(3, 'a', 0));
    const std::string before = list_folder(folder.path());
    const WorkingFolder held(folder.path());  // as another command holds it
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t child = start(folder.path(), {"format"});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(child, signal);
        const auto status = ended_within(child, std::chrono::seconds(10));
        ASSERT_TRUE(status.has_value()) << "the signal did not end the waiting command";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal);
        EXPECT_EQ(list_folder(folder.path()), before);
    }
}

TEST(CliReliability, AnEndingSignalLeavesTheFolderAsItWasAndEndsWithThatSignal) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", subtitles(1000000, 'a', 0));
    write_file(folder / "subtitle.txt", "old\r\n");
    const std::string before = list_folder(folder.path());
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t child = start(folder.path(), {"format"});
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        ::kill(child, signal);
        const int status = wait_for(child);
        if (WIFEXITED(status)) {
            ADD_FAILURE() << "finished before the signal; make the input larger";
            continue;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(list_folder(folder.path()), before);
        EXPECT_EQ(read_file(folder / "subtitle.txt"), "old\r\n");
    }
}

}  // namespace
}  // namespace cuewright
