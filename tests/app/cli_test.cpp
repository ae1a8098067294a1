// Runs the built cuewright-cli on temporary folders.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "test_support.h"

namespace cuewright {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

struct Run {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with `arguments` (already quoted for the shell) from the
// folder `cwd`.
Run cli(const std::filesystem::path& cwd, const std::string& arguments) {
    TempFolder capture;
    const std::string command = "cd '" + cwd.string() + "' && '" CUEWRIGHT_CLI "' " + arguments + " >'" +
                                (capture / "out").string() + "' 2>'" + (capture / "err").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(capture / "out"), read_file(capture / "err")};
}

const std::string kSrt =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne.\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo.\r\n";

TEST(Cli, FormatIsQuietAndWorksInTheCurrentFolder) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kSrt);
    const auto run = cli(folder.path(), "format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "One.\r\nTwo.\r\n");
}

TEST(Cli, DashCWorksInTheGivenFolderAndDashVSaysWhatWasDone) {
    TempFolder folder, elsewhere;
    write_file(folder / "subtitle.srt", kSrt);
    const auto run = cli(elsewhere.path(), "-C '" + folder.path().string() + "' -v format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "format: 2 subtitles -> subtitle.txt, subtitle.dat\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "subtitle.dat"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "subtitle.dat"));

    const auto build = cli(elsewhere.path(), "-v -C '" + folder.path().string() + "' build");
    EXPECT_EQ(build.status, 0);
    EXPECT_EQ(build.out, "build: 2 entries -> sous-titres.srt\n");
}

TEST(Cli, FormatNoticeGoesToStandardErrorWithSuccess) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kSrt + "\r\n3\r\n00:00:05,000 --> 00:00:06,000\r\n");
    const auto run = cli(folder.path(), "-v format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "format: 2 subtitles -> subtitle.txt, subtitle.dat\n");
    EXPECT_EQ(run.err, "1 subtitle without text was left out, the first being subtitle 3 of subtitle.srt in " +
                           folder.path().string() +
                           ". Give each of them a line of text in subtitle.srt and run Format again to keep them.\n");
}

TEST(Cli, AFailedCommandExitsWithOneAndSaysWhy) {
    TempFolder folder;
    const auto run = cli(folder.path(), "format");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Cannot open subtitle.srt in " + folder.path().string() +
                           ": no such file. Put the subtitles to work on in that folder under this name.\n");
}

TEST(Cli, BuildsCountWarningGoesToStandardErrorWithSuccess) {
    TempFolder folder;
    write_file(folder / "subtitle.txt", "a\r\nb\r\n");
    write_file(folder / "subtitle.dat", "00:00:01,000 --> 00:00:02,000\r\n");
    const auto run = cli(folder.path(), "build");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "subtitle.txt has 2 text lines but subtitle.dat has 1 time line; 1 subtitle was written.\n");
}

TEST(Cli, SynchroUsesTheStartValuesOrTheFourTextsAsGiven) {
    TempFolder folder;
    write_file(folder / "sous-titres.srt", "1\r\n00:00:12,000 --> 00:00:14,500\r\nText\r\n");
    const auto plain = cli(folder.path(), "-v synchro");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "synchro: scale 1, offset 0\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9" "e.srt"), "1\r\n00:00:12,000 --> 00:00:14,500\r\nText\r\n");

    const auto mapped = cli(folder.path(), "-v synchro 00:00:10,000 00:00:12,000 01:00:00,000 01:00:05,000");
    EXPECT_EQ(mapped.status, 0);
    EXPECT_EQ(mapped.out, "synchro: scale 0.9991651, offset -1.99008335000008\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9" "e.srt"), "1\r\n00:00:10,000 --> 00:00:12,498\r\nText\r\n");

    // Blanks around a time do not count; hours and fields may be short.
    const auto padded = cli(folder.path(), "synchro ' 00:00:10,000' '0:00:12\t' 1:00:00 01:00:05.0");
    EXPECT_EQ(padded.status, 0);
    EXPECT_EQ(padded.err, "");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9" "e.srt"), "1\r\n00:00:10,000 --> 00:00:12,498\r\nText\r\n");

    const auto equal = cli(folder.path(), "synchro 00:00:01,000 00:00:05,000 00:00:09,000 00:00:05,000");
    EXPECT_EQ(equal.status, 1);
    EXPECT_NE(equal.err.find("same file time"), std::string::npos) << equal.err;
}

TEST(Cli, SynchroRefusesATextThatIsNotATimeAndWritesNothing) {
    TempFolder folder;
    write_file(folder / "sous-titres.srt", "1\r\n00:00:12,000 --> 00:00:14,500\r\nText\r\n");
    const auto run = cli(folder.path(), "synchro 00:00:10,000 00:00:12,000 8.3 01:00:05,000");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "End Real is not a time: \"8.3\". Write a time as hours:minutes:seconds, with up to three "
                       "decimals after \",\" or \".\", for example 00:01:02,500 or 0:01:02.5.\n");
    EXPECT_EQ(testing::list_folder(folder.path()), "sous-titres.srt\n");
}

TEST(Cli, SynchrosClampWarningGoesToStandardErrorWithSuccess) {
    TempFolder folder;
    write_file(folder / "sous-titres.srt", "1\r\n00:00:01,000 --> 00:00:14,500\r\nText\r\n");
    const auto run = cli(folder.path(), "-v synchro 0:00:00 0:00:10 1:00:00 1:00:10");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "synchro: scale 1, offset -10\n");
    EXPECT_EQ(run.err, "1 re-timed time lies outside 00:00:00,000 to 99:59:59,999 and was written in titres-dur\xC3\xA9"
                       "e.srt as the nearer of the two; it comes from line 2 of sous-titres.srt. If that subtitle "
                       "should show, check the four sync times.\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9" "e.srt"), "1\r\n00:00:00,000 --> 00:00:04,500\r\nText\r\n");
}

// The help names the four times in their order, says what a time is, and
// its worked example is what the program does.
TEST(Cli, HelpDescribesSynchrosTimesWithATrueExample) {
    TempFolder folder;
    const auto help = cli(folder.path(), "--help").out;
    EXPECT_NE(help.find("synchro [REAL_START FILE_START REAL_END FILE_END]"), std::string::npos);
    std::size_t at = 0;
    for (const char* name : {"REAL_START", "(Start Real)", "FILE_START", "(Start File)", "REAL_END", "(End Real)",
                             "FILE_END", "(End File)"}) {
        at = help.find(name, at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    EXPECT_NE(help.find("up to three decimals after \",\" or \".\""), std::string::npos);

    const std::string example = "synchro 0:00:10 00:00:12,000 1:00:00 01:00:05,000";
    ASSERT_NE(help.find(example), std::string::npos);
    ASSERT_NE(help.find("scale 0.9991651, offset\n  -1.99008335000008, and \"0:10:00 --> 0:10:02,5 X1:100 X2:600\" "
                        "becomes\n  \"00:09:57,509 --> 00:10:00,007 X1:100 X2:600\""),
              std::string::npos);
    write_file(folder / "sous-titres.srt", "1\r\n0:10:00 --> 0:10:02,5 X1:100 X2:600\r\nText\r\n");
    const auto run = cli(folder.path(), "-v " + example);
    EXPECT_EQ(run.out, "synchro: scale 0.9991651, offset -1.99008335000008\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9" "e.srt"),
              "1\r\n00:09:57,509 --> 00:10:00,007 X1:100 X2:600\r\nText\r\n");
}

TEST(Cli, UsageErrorsExitWithTwo) {
    TempFolder folder;
    for (const char* arguments : {"", "frobnicate", "format extra", "build 1", "synchro a b c", "synchro a b c d e",
                                  "-C", "--bogus format"}) {
        const auto run = cli(folder.path(), arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("usage: cuewright-cli"), std::string::npos) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    EXPECT_EQ(testing::list_folder(folder.path()), "");
}

TEST(Cli, HelpAndVersion) {
    TempFolder folder;
    const auto help = cli(folder.path(), "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"format", "build", "synchro", "-C DIR", "subtitle.srt", "subtitle.txt", "subtitle.dat",
                             "sous-titres.srt", "titres-dur\xC3\xA9" "e.srt", "Example"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const auto version = cli(folder.path(), "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("cuewright-cli ", 0), 0u);
}

}  // namespace
}  // namespace cuewright
