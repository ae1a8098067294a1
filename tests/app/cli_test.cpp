// Runs the built cuewright-cli on temporary folders.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "core/time/timecode.h"
#include "matching_pairs.h"
#include "test_support.h"
#include "version.h"

namespace cuewright {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// What one run left behind: its exit status, or -1 when it did not exit normally, and the full
// bytes of both output streams, line ends included.
struct Run {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with `arguments` (already quoted for the shell) from the
// folder `cwd`, after the shell command `before` when one is given.
Run cli(const std::filesystem::path& cwd, const std::string& arguments, const std::string& before = "") {
    // The streams are captured in a folder of their own, so that tests listing the working folder
    // find only what the program itself put there. It is removed when this function returns, after
    // both files have been read into the result.
    TempFolder capture;
    // The shell sees: cd 'cwd' && before && 'program' arguments >'out' 2>'err' </dev/null. Since
    // `before` runs after the cd, it can move or delete the folder the shell already stands in.
    // The redirections belong to the program alone, not to `before`. Paths stand in single quotes,
    // so they must not contain one; `arguments` is left bare, so the shell splits and expands it.
    const std::string command = "cd '" + cwd.string() + "' && " + (before.empty() ? "" : before + " && ") +
                                "'" + CUEWRIGHT_CLI "' " + arguments + " >'" + (capture / "out").string() +
                                "' 2>'" + (capture / "err").string() + "' </dev/null";
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: exit code 2 has to be taken out with
    // WEXITSTATUS before a test can compare it with 2.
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
    // The command starts in one folder and is pointed at another, so a file found in the first
    // would show that -C had been ignored.
    const auto run = cli(elsewhere.path(), "-C '" + folder.path().string() + "' -v format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "format: 2 subtitles -> subtitle.txt, subtitle.dat\n");
    EXPECT_TRUE(std::filesystem::exists(folder / "subtitle.dat"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "subtitle.dat"));

    // Build works from the subtitle.txt and subtitle.dat that the format run above left in the
    // folder, so it has to come second. The two options are also given the other way round here.
    const auto build = cli(elsewhere.path(), "-v -C '" + folder.path().string() + "' build");
    EXPECT_EQ(build.status, 0);
    EXPECT_EQ(build.out, "build: 2 subtitles -> sous-titres.srt\n");
}

// The folder attached to -C, or given with --directory, as GNU tools take it.
TEST(Cli, TheFolderMayBeGivenInEachFormOfTheOption) {
    TempFolder folder, elsewhere;
    write_file(folder / "subtitle.srt", kSrt);
    const std::string path = folder.path().string();
    // In the first two forms the quotes enclose option and path together, so the program receives
    // one argument; in the third it receives two.
    for (const std::string& option :
         {"'-C" + path + "'", "'--directory=" + path + "'", "--directory '" + path + "'"}) {
        // Without this, the file of an earlier pass would satisfy the check below even if this
        // form of the option did nothing. In the first pass there is nothing to remove, which
        // std::filesystem::remove does not treat as an error.
        std::filesystem::remove(folder / "subtitle.dat");
        const auto run = cli(elsewhere.path(), option + " format");
        EXPECT_EQ(run.status, 0) << option << run.err;
        EXPECT_TRUE(std::filesystem::exists(folder / "subtitle.dat")) << option;
    }
    EXPECT_EQ(testing::list_folder(elsewhere.path()), "");
}

// -v counts the subtitles each command wrote, in groups of three digits.
TEST(Cli, DashVCountsTheSubtitlesWrittenByEachCommand) {
    TempFolder folder;
    std::string srt;
    // 1234 is long enough to need a separator, giving "1,234". The entries all have the same times
    // and text, as only their number matters here.
    for (int i = 1; i <= 1234; ++i)
        srt += std::to_string(i) + "\r\n00:00:01,000 --> 00:00:02,000\r\nText\r\n\r\n";
    write_file(folder / "subtitle.srt", srt);
    // The three runs form a chain and must keep this order: format writes the texts and times that
    // build joins into sous-titres.srt, which synchro then reads.
    EXPECT_EQ(cli(folder.path(), "-v format").out, "format: 1,234 subtitles -> subtitle.txt, subtitle.dat\n");
    EXPECT_EQ(cli(folder.path(), "-v build").out, "build: 1,234 subtitles -> sous-titres.srt\n");
    // The literal is cut after \xA9 because a hexadecimal escape takes in each hex digit that
    // follows: written in one piece, the "e" of the file name would be read as part of the escape.
    // Adjacent literals are joined only after the escapes are resolved. The same cut appears
    // wherever this name is written in bytes.
    EXPECT_EQ(cli(folder.path(), "-v synchro").out,
              "synchro: 1,234 subtitles -> titres-dur\xC3\xA9"
              "e.srt; scale 1, offset 0\nmap: scale 1.000000, offset 0.000 s\n");
    // A time line copied as it was, not re-timed, is still a subtitle written.
    write_file(folder / "sous-titres.srt", "1\r\n00:00:01,000 --> soon\r\nA\r\n\r\n2\r\n00:00:03,000 --> "
                                           "00:00:04,000\r\nB\r\n");
    const std::string copied = cli(folder.path(), "-v synchro").out;
    // rfind with position 0 can match at the very start only, so this asks whether the text begins
    // with these words. The rest of the line is left open.
    EXPECT_EQ(copied.rfind("synchro: 2 subtitles -> ", 0), 0u) << copied;
}

TEST(Cli, FormatNoticeGoesToStandardErrorWithSuccess) {
    TempFolder folder;
    // The added entry has a number and a time line but no text. It is missing from the count on
    // standard output, which stays at 2, and the warning names it as subtitle 3.
    write_file(folder / "subtitle.srt", kSrt + "\r\n3\r\n00:00:05,000 --> 00:00:06,000\r\n");
    const auto run = cli(folder.path(), "-v format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "format: 2 subtitles -> subtitle.txt, subtitle.dat\n");
    EXPECT_EQ(run.err,
              "cuewright-cli: warning: 1 subtitle without text was left out, the first being subtitle 3 of "
              "subtitle.srt in " +
                  folder.path().string() +
                  ". Give each of them a line of text in subtitle.srt and run Format again to keep them.\n");
}

TEST(Cli, FormatTellsTheEntriesWithoutATimeLineOnStandardErrorWithSuccess) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kSrt + "\r\n3\r\nThree.\r\n");
    const auto run = cli(folder.path(), "-v format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "format: 2 subtitles -> subtitle.txt, subtitle.dat\n");
    EXPECT_EQ(run.err,
              "cuewright-cli: warning: 1 entry without a time line was left out, beginning at line 9 of "
              "subtitle.srt in " +
                  folder.path().string() +
                  ". Give it a time line such as \"00:00:01,000 --> 00:00:04,000\" after its number and "
                  "run Format again to keep it.\n");
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "One.\r\nTwo.\r\n");
}

// A translated subtitle.txt is kept as subtitle.txt~ and the user told; a
// second Format over the same file says nothing.
TEST(Cli, FormatKeepingATranslationSaysSoOnStandardErrorWithSuccess) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kSrt);
    // This differs from the "One." and "Two." that Format writes from kSrt, which is what makes it
    // count as other text.
    write_file(folder / "subtitle.txt", "Un.\r\nDeux.\r\n");
    const auto run = cli(folder.path(), "format");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "cuewright-cli: warning: The subtitle.txt in " + folder.path().string() +
                  " held other text than Format wrote (a translation, perhaps); it was kept as "
                  "subtitle.txt~ in the same folder. Rename it back to subtitle.txt to go on with it.\n");
    EXPECT_EQ(read_file(folder / "subtitle.txt~"), "Un.\r\nDeux.\r\n");
    // Now subtitle.txt holds Format's own output. Were it kept again, it would replace the
    // translation in subtitle.txt~, so the last check matters more than the silence.
    const auto again = cli(folder.path(), "format");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(read_file(folder / "subtitle.txt~"), "Un.\r\nDeux.\r\n");
}

TEST(Cli, FormatFindingNoSubtitleFailsAndKeepsTheEarlierOutputs) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kSrt);
    // The run has to succeed, since the files it writes are the earlier outputs compared at the
    // end; the test stops here otherwise.
    ASSERT_EQ(cli(folder.path(), "format").status, 0);
    write_file(folder / "subtitle.srt", "just text\r\n");
    const auto run = cli(folder.path(), "format");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // Only the beginning is compared, up to the full stop after the folder; the advice that
    // follows may be worded freely.
    EXPECT_EQ(run.err.rfind("cuewright-cli: No subtitle was found in subtitle.srt in " +
                                folder.path().string() + ". ",
                            0),
              0u)
        << run.err;
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "One.\r\nTwo.\r\n");
    EXPECT_EQ(read_file(folder / "subtitle.dat"),
              "00:00:01,000 --> 00:00:02,000\r\n00:00:03,000 --> 00:00:04,000\r\n");
}

TEST(Cli, AFailedCommandExitsWithOneAndSaysWhy) {
    TempFolder folder;
    const auto run = cli(folder.path(), "format");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "cuewright-cli: Cannot open subtitle.srt in " + folder.path().string() +
                           ": no such file. Put the subtitles to work on in that folder under this name.\n");
}

TEST(Cli, BuildsCountWarningGoesToStandardErrorWithSuccess) {
    TempFolder folder;
    // Two texts meet one time line. The surplus text is not written, so the smaller count, 1, is
    // the number of subtitles in the message.
    write_file(folder / "subtitle.txt", "a\r\nb\r\n");
    write_file(folder / "subtitle.dat", "00:00:01,000 --> 00:00:02,000\r\n");
    const auto run = cli(folder.path(), "build");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "cuewright-cli: warning: subtitle.txt has 2 text lines but subtitle.dat has 1 time "
                       "line; 1 subtitle was written.\n");
}

TEST(Cli, SynchroUsesTheStartValuesOrTheFourTextsAsGiven) {
    TempFolder folder;
    write_file(folder / "sous-titres.srt", "1\r\n00:00:12,000 --> 00:00:14,500\r\nText\r\n");
    // Without times synchro uses scale 1 and offset 0, so the subtitle comes out as it went in.
    const auto plain = cli(folder.path(), "-v synchro");
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "synchro: 1 subtitle -> titres-dur\xC3\xA9"
                         "e.srt; scale 1, offset 0\nmap: scale 1.000000, offset 0.000 s\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9"
                                 "e.srt"),
              "1\r\n00:00:12,000 --> 00:00:14,500\r\nText\r\n");

    // The times are real start 10 s, file start 12 s, real end 3600 s and file end 3605 s. The
    // scale is (3600 - 10) / (3605 - 12) = 0.9991651. At the start the offset would be 10 - 12 *
    // 0.9991651 = -1.9899812, at the end 3600 - 3605 * 0.9991651 = -1.9901855; the expected value
    // is the mean of the two.
    const auto mapped = cli(folder.path(), "-v synchro 00:00:10,000 00:00:12,000 01:00:00,000 01:00:05,000");
    EXPECT_EQ(mapped.status, 0);
    EXPECT_EQ(mapped.out, "synchro: 1 subtitle -> titres-dur\xC3\xA9"
                          "e.srt; scale 0.9991651, offset -1.99008335000008\nmap: scale 0.999165 (23.976 "
                          "to 24 fps), offset -1.990 s\n");
    // The end time shows the rounding to milliseconds: 14.5 * 0.9991651 - 1.99008335 = 12.49781,
    // written as 12,498.
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9"
                                 "e.srt"),
              "1\r\n00:00:10,000 --> 00:00:12,498\r\nText\r\n");

    // Blanks around a time do not count; hours and fields may be short.
    const auto padded = cli(folder.path(), "synchro ' 00:00:10,000' '0:00:12\t' 1:00:00 01:00:05.0");
    EXPECT_EQ(padded.status, 0);
    EXPECT_EQ(padded.err, "");
    // The padded and shortened texts stand for the same 10, 12, 3600 and 3605 seconds, so the
    // result is the same to the millisecond.
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9"
                                 "e.srt"),
              "1\r\n00:00:10,000 --> 00:00:12,498\r\nText\r\n");

    // The second and fourth texts are the file times. Both are 5 s, so the scale would be a
    // division by zero.
    const auto equal = cli(folder.path(), "synchro 00:00:01,000 00:00:05,000 00:00:09,000 00:00:05,000");
    EXPECT_EQ(equal.status, 1);
    EXPECT_NE(equal.err.find("same file time"), std::string::npos) << equal.err;
}

TEST(Cli, SynchroRefusesATextThatIsNotATimeAndWritesNothing) {
    TempFolder folder;
    write_file(folder / "sous-titres.srt", "1\r\n00:00:12,000 --> 00:00:14,500\r\nText\r\n");
    // The bad text is the third, hence "End Real" in the message. "8.3" has no colon, while a time
    // needs at least minutes and seconds.
    const auto run = cli(folder.path(), "synchro 00:00:10,000 00:00:12,000 8.3 01:00:05,000");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "cuewright-cli: End Real is not a time: \"8.3\". Write a time as hours:minutes:seconds or "
              "minutes:seconds, with up to three decimals after \",\" or \".\", for example 00:01:02,500 or "
              "0:01:02.5.\n");
    // The listing holds the input alone: the texts are refused before an output or a temporary
    // file is left in the folder.
    EXPECT_EQ(testing::list_folder(folder.path()), "sous-titres.srt\n");
}

TEST(Cli, SynchrosClampWarningGoesToStandardErrorWithSuccess) {
    TempFolder folder;
    write_file(folder / "sous-titres.srt", "1\r\n00:00:01,000 --> 00:00:14,500\r\nText\r\n");
    const auto run = cli(folder.path(), "-v synchro 0:00:00 0:00:10 1:00:00 1:00:10");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "synchro: 1 subtitle -> titres-dur\xC3\xA9"
                       "e.srt; scale 1, offset -10\nmap: scale 1.000000, offset -10.000 s\n");
    EXPECT_EQ(run.err,
              "cuewright-cli: warning: 1 re-timed time lies outside 00:00:00,000 to 99:59:59,999 and was "
              "written in titres-dur\xC3\xA9"
              "e.srt as the nearer of the two; it comes from line 2 of sous-titres.srt. If that subtitle "
              "should show, check the four sync times.\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9"
                                 "e.srt"),
              "1\r\n00:00:00,000 --> 00:00:04,500\r\nText\r\n");
}

// The help names the four times in their order, says what a time is, and
// its worked example is what the program does.
TEST(Cli, HelpDescribesSynchrosTimesWithATrueExample) {
    TempFolder folder;
    const auto help = cli(folder.path(), "--help").out;
    EXPECT_NE(help.find("synchro [--film FILM] [--reference FILE] [--fps OLD:NEW] [REAL_START FILE_START "
                        "REAL_END FILE_END]"),
              std::string::npos);
    // Each search begins where the previous name was found, so the names must occur in this order.
    // Once one is missing, `at` is npos and the later searches fail as well.
    std::size_t at = 0;
    for (const char* name : {"REAL_START", "(Start Real)", "FILE_START", "(Start File)", "REAL_END",
                             "(End Real)", "FILE_END", "(End File)"}) {
        at = help.find(name, at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    EXPECT_NE(help.find("A time is hours:minutes:seconds or minutes:seconds"), std::string::npos);
    EXPECT_NE(help.find("up to three\ndecimals after \",\" or \".\""), std::string::npos);

    // The same string is looked up in the help and then run, so the printed example cannot drift
    // away from what the program does.
    const std::string example = "synchro 0:00:10 00:00:12,000 1:00:00 01:00:05,000";
    ASSERT_NE(help.find(example), std::string::npos);
    // The numbers follow from the four times: 600 * 0.9991651 - 1.99008335 = 597.509 s, which is
    // 00:09:57,509, and 602.5 s becomes 600.007 s, which is 00:10:00,007. The coordinates after
    // the times pass through unchanged.
    ASSERT_NE(help.find(
                  "scale 0.9991651, offset\n  -1.99008335000008, and \"0:10:00 --> 0:10:02,5 X1:100 X2:600\" "
                  "becomes\n  \"00:09:57,509 --> 00:10:00,007 X1:100 X2:600\""),
              std::string::npos);
    write_file(folder / "sous-titres.srt", "1\r\n0:10:00 --> 0:10:02,5 X1:100 X2:600\r\nText\r\n");
    const auto run = cli(folder.path(), "-v " + example);
    EXPECT_EQ(run.out, "synchro: 1 subtitle -> titres-dur\xC3\xA9"
                       "e.srt; scale 0.9991651, offset -1.99008335000008\nmap: scale 0.999165 (23.976 to "
                       "24 fps), offset -1.990 s\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9"
                                 "e.srt"),
              "1\r\n00:09:57,509 --> 00:10:00,007 X1:100 X2:600\r\nText\r\n");
}

TEST(Cli, UsageErrorsExitWithTwo) {
    TempFolder folder;
    // Each entry is a command line that is wrong in itself, whatever the folder holds: no command
    // or an unknown one, arguments a command does not take, an option without its value, or an
    // option given to the wrong command. Synchro takes none or four texts, so three and five are
    // both refused. The entries go through the shell, where '' becomes an empty argument.
    for (const char* arguments : {"",
                                  "frobnicate",
                                  "format extra",
                                  "build 1",
                                  "synchro a b c",
                                  "synchro a b c d e",
                                  "-C",
                                  "-C ''",
                                  "--bogus format",
                                  "format -C",
                                  "points --film",
                                  "points --film=",
                                  "format --film f.mkv",
                                  "points --film f.mkv extra",
                                  "points --reference",
                                  "points --fps 24:25",
                                  "format --reference a.srt",
                                  "build --fps 24:25",
                                  "synchro --fps",
                                  "points --reference a.srt a b c d",
                                  "--directory",
                                  "--directory= format",
                                  "--help frob"}) {
        const auto run = cli(folder.path(), arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.err.find("Usage: cuewright-cli"), std::string::npos) << arguments;
        // The hint has to be the last line, so that it is still in view below the usage text. With
        // the status 2 this sets a wrong command line apart from a command that ran and failed
        // with 1.
        EXPECT_TRUE(run.err.ends_with("\nTry 'cuewright-cli --help'.\n")) << arguments << run.err;
        EXPECT_EQ(run.out, "") << arguments;
    }
    // The folder began empty and is shared by all the cases, so one listing at the end shows that
    // none of them created a file.
    EXPECT_EQ(testing::list_folder(folder.path()), "");
}

// A film named relative to where the command runs, not to -C DIR; the
// subtitles are read first, so a missing sous-titres.srt is told before a
// missing film.
TEST(Cli, PointsFromAFilmThatCannotBeRead) {
    TempFolder here, folder;
    struct Case {
        const char* command;
        bool with_subtitles;
        std::string said;
    };
    // In the first two cases the message must name the folder the command was started in, although
    // -C names the other one. In the third both files are missing, and the subtitles are the ones
    // to be reported.
    for (const Case& c :
         {Case{"points", true, "Cannot open missing.mkv in " + here.path().string() + ": no such file."},
          Case{"synchro", true, "Cannot open missing.mkv in " + here.path().string() + ": no such file."},
          Case{"points", false, "Cannot open sous-titres.srt in " + folder.path().string()}}) {
        if (c.with_subtitles) write_file(folder / "sous-titres.srt", kSrt);
        const auto run =
            cli(here.path(), "-C '" + folder.path().string() + "' " + c.command + " --film missing.mkv");
        EXPECT_EQ(run.status, 1) << c.command;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // Clears the way for the next case, which may need the file to be missing. When this case
        // wrote none, nothing happens.
        std::filesystem::remove(folder / "sous-titres.srt");
    }
    EXPECT_EQ(testing::list_folder(folder.path()), "");
}

TEST(Cli, HelpAndVersion) {
    TempFolder folder;
    const auto help = cli(folder.path(), "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"format", "build", "synchro", "-C DIR", "subtitle.srt", "subtitle.txt",
                             "subtitle.dat", "sous-titres.srt", "titres-dur\u00e9e.srt", "Example"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const auto version = cli(folder.path(), "--version");
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, so the version line and the notice must follow each other with
    // nothing between or after them.
    EXPECT_EQ(version.out, std::string("cuewright-cli ") + kVersion + "\n" + kCopyrightNotice);
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos);
}

// One command line, run in a folder that holds subtitle.srt, sous-titres.srt,
// a file "some-file" and an empty folder "empty"; "{folder}" stands for that
// folder in the arguments and in the first line expected on standard error.
struct CommandLine {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    std::string arguments;
    int status;
    // Without its line end. An empty text means that nothing may stand on the first line of
    // standard error, as for the commands that succeed.
    std::string first_error_line;
};

// Printed by its name and command line when a case fails.
void PrintTo(const CommandLine& c, std::ostream* out) {
    *out << c.name << ": cuewright-cli " << c.arguments;
}

// Works on its own copy of the text and replaces each "{folder}", whose length is the 8 below. The
// search starts again from the beginning after each replacement, so it ends only because the
// folder's path does not contain the placeholder itself.
std::string with_folder(std::string text, const std::filesystem::path& folder) {
    for (auto at = text.find("{folder}"); at != std::string::npos; at = text.find("{folder}"))
        text.replace(at, 8, folder.string());
    return text;
}

class CommandLines : public ::testing::TestWithParam<CommandLine> {};

// Each row gets a fresh folder with both inputs, so format and synchro can succeed, while build
// fails in "empty" for want of its files. The rows do not depend on one another or on their order.
TEST_P(CommandLines, ExitWithTheirStatusAndSayWhyFirst) {
    const CommandLine& c = GetParam();
    TempFolder folder;
    write_file(folder / "subtitle.srt", kSrt);
    write_file(folder / "sous-titres.srt", kSrt);
    write_file(folder / "some-file", "not a folder\n");
    std::filesystem::create_directory(folder / "empty");

    const auto run = cli(folder.path(), with_folder(c.arguments, folder.path()));
    EXPECT_EQ(run.status, c.status) << run.err;
    // When standard error is empty, find gives npos and substr returns the empty text, so a row
    // that expects no message needs no case of its own. Further lines, such as the usage text, are
    // not compared.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), with_folder(c.first_error_line, folder.path()));
}

// Real and file times are equal at both points, which gives scale 1 and offset 0. Rows that are
// about options can so pass valid texts without a warning about re-timed times.
const std::string kStartTexts = "00:00:00,000 00:00:00,000 01:00:00,000 01:00:00,000";

// Status 2 marks a command line that cannot be understood, 1 a command that was understood and
// failed. Neighbouring rows show the border: "-x" is an unknown option (2), but after "--" it is a
// text that is no time (1). "-0:00:01" counts as a time even without "--": with real times -1 and
// 3601 s and file times -2 and 3600 s, the scale is 3602 / 3602 = 1 and the offset 1, so the row
// succeeds. The function at the end names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cli, CommandLines,
    ::testing::Values(
        CommandLine{"OptionBeforeTheCommand", "-v format", 0, ""},
        CommandLine{"OptionAfterTheCommand", "format -v", 0, ""},
        CommandLine{"OptionAfterTheSyncTexts", "synchro " + kStartTexts + " -v", 0, ""},
        CommandLine{
            "DashCAfterTheCommand", "build -C empty", 1,
            "cuewright-cli: Cannot open subtitle.txt in {folder}/empty: no such file. Run Format first."},
        CommandLine{"DoubleDashBeforeTheCommand", "-v -- format", 0, ""},
        CommandLine{"DoubleDashMakesAnOptionAnArgument", "format -- -v", 2,
                    "cuewright-cli: format takes no arguments"},
        CommandLine{"SyncTextStartingWithDashAfterDoubleDash",
                    "synchro -- -x 00:00:01,000 01:00:00,000 01:00:00,000", 1,
                    "cuewright-cli: Start Real is not a time: \"-x\". Write a time as hours:minutes:seconds "
                    "or minutes:seconds, with up to three decimals after \",\" or \".\", for example "
                    "00:01:02,500 or 0:01:02.5."},
        CommandLine{"TimeBeforeTheStartIsNoOption", "synchro -0:00:01 -0:00:02 1:00:01 1:00:00 -v", 0, ""},
        CommandLine{"SyncTextStartingWithDashBeforeDoubleDash",
                    "synchro -x 00:00:01,000 01:00:00,000 01:00:00,000", 2,
                    "cuewright-cli: unknown option -x"},
        CommandLine{"HelpAfterTheCommand", "synchro --help", 0, ""},
        CommandLine{"HelpAfterDoubleDashIsNoOption", "-- --help", 2, "cuewright-cli: unknown command --help"},
        CommandLine{"VersionAfterTheCommand", "build --version", 0, ""},
        CommandLine{"NoCommandAfterTheOptions", "-v", 2, "cuewright-cli: no command given"},
        CommandLine{"UnknownOptionAfterTheCommand", "format --bogus", 2,
                    "cuewright-cli: unknown option --bogus"},
        CommandLine{"DashCWithoutValue", "format -C", 2, "cuewright-cli: -C needs a folder"},
        CommandLine{"DashCWithEmptyValue", "-C '' format", 2, "cuewright-cli: -C needs a folder"},
        CommandLine{"DirectoryWithoutValue", "format --directory", 2,
                    "cuewright-cli: --directory needs a folder"},
        CommandLine{"DirectoryWithEmptyValue", "--directory= format", 2,
                    "cuewright-cli: --directory needs a folder"},
        CommandLine{
            "DashCAttached", "-Cempty build", 1,
            "cuewright-cli: Cannot open subtitle.txt in {folder}/empty: no such file. Run Format first."},
        CommandLine{"HelpOfAnUnknownCommand", "frob --help", 2, "cuewright-cli: unknown command frob"},
        CommandLine{"MissingFolder", "-C '{folder}/no-such-folder' format", 1,
                    "cuewright-cli: Cannot open subtitle.srt in {folder}/no-such-folder: the folder does not "
                    "exist. Check the folder's name, or create the folder."},
        CommandLine{"FileGivenAsFolder", "-C some-file format", 1,
                    "cuewright-cli: Cannot open subtitle.srt in {folder}/some-file: that is a file, not a "
                    "folder. Name the folder that holds the working files."},
        CommandLine{
            "MissingFileInAFolderThatExists", "-C empty format", 1,
            "cuewright-cli: Cannot open subtitle.srt in {folder}/empty: no such file. Put the subtitles "
            "to work on in that folder under this name."},
        CommandLine{
            "WrongFrameRate", "synchro --fps 25:60", 1,
            "cuewright-cli: --fps takes the old and the new frame rate as OLD:NEW, two different rates of "
            "23.976, 24, 25, 29.97, 30 (for instance 23.976:25), not \"25:60\"."},
        CommandLine{"PointsWithoutItsOption", "points", 1,
                    "cuewright-cli: points needs the film: give it with --film FILM."},
        CommandLine{"MissingReference", "points --reference missing.srt", 1,
                    "cuewright-cli: Cannot open missing.srt in {folder}: no such file. Give the path of a "
                    "subtitle file in time with the film."},
        CommandLine{"SynchroFailure", "synchro 00:00:01,000 00:00:05,000 00:00:09,000 00:00:05,000", 1,
                    "cuewright-cli: The two sync points have the same file time (00:00:05,000); choose two "
                    "different subtitles."}),
    [](const ::testing::TestParamInfo<CommandLine>& row) { return std::string(row.param.name); });

// sous-titres.srt in DIR/ep, and beside ep a reference to it in time with a
// film at 25 frames a second, and the subtitles of another film.
struct ReferenceFolder {
    TempFolder folder;
    // The scale from 24000/1001 to 25 frames a second, about 0.95904, and the offset in seconds.
    // The tests below look for both in the program's output.
    LinearMap map{24000.0 / 1001.0 / 25.0, 1.25};
    // The subtitles written to sous-titres.srt, kept so that a test can compare the first and last
    // of them with the file times the program prints.
    std::vector<TimeInterval> file;

    // Both files of the pair come from one call and so belong together: `file` goes into ep as the
    // subtitles to re-time, `real` beside it as the reference. other.srt comes from a separate
    // call and has no partner. The map is initialised before this body runs, so it can be used
    // here.
    ReferenceFolder() {
        const auto pair =
            testing::disturbed_pair(testing::film_subtitles(300, 3), map, {0.1, 0.1, 0.05, 0.05, 0.2}, 4);
        file = pair.file;
        std::filesystem::create_directory(folder / "ep");
        write_file(folder / "ep" / "sous-titres.srt", testing::subtitle_file_of(pair.file, "Ligne"));
        write_file(folder / "en.srt", testing::subtitle_file_of(pair.real, "Line"));
        write_file(folder / "other.srt",
                   testing::subtitle_file_of(testing::film_subtitles(300, 99), "Other"));
    }
    // Reads the output of the latest synchro run. The next run writes the same file, so a test
    // comparing two runs has to keep the first text.
    std::string retimed() const {
        return read_file(folder / "ep" /
                         "titres-dur\xC3\xA9"
                         "e.srt");
    }
};

// The four times alone on standard output, the summary on standard error, a
// relative FILE taken from the folder the command runs in; the same re-timing
// through $(points) as through --reference.
TEST(Cli, PointsPrintsTheFourTimesForSynchro) {
    const ReferenceFolder r;
    const auto points = cli(r.folder.path(), "-C ep -v points --reference en.srt");
    EXPECT_EQ(points.status, 0);
    // A time such as 00:00:10,000 takes 12 characters and its line end one more, so four lines
    // make 52. The test stops here on another size, because substr throws when it starts beyond
    // the end.
    ASSERT_EQ(points.out.size(), 4 * 13u);
    // The lines are real start, file start, real end and file end, beginning at 0, 13, 26 and 39.
    // The two file times must be those of the first and last subtitle in the file.
    EXPECT_EQ(points.out.substr(13, 12), Conv_hhmmss(static_cast<float>(r.file.front().start)));
    EXPECT_EQ(points.out.substr(39, 12), Conv_hhmmss(static_cast<float>(r.file.back().start)));
    EXPECT_EQ(points.err.rfind("points: Matched ", 0), 0u) << points.err;
    // The offset is found from disturbed times, so it only comes near the 1.25 of the map; the
    // check leaves the later digits open.
    EXPECT_NE(points.err.find("(23.976 to 25 fps), offset +1.2"), std::string::npos) << points.err;

    // The shell runs the inner command first and splits its four lines into four arguments for
    // synchro. Both commands start in the same folder, so "-C ep" means the same one to each.
    const auto piped =
        cli(r.folder.path(), "-C ep synchro $('" CUEWRIGHT_CLI "' -C ep points --reference en.srt)");
    EXPECT_EQ(piped.status, 0) << piped.err;
    // Has to be read before the direct run below replaces the file.
    const std::string through_points = r.retimed();
    const auto direct = cli(r.folder.path(), "-C ep -v synchro --reference en.srt");
    EXPECT_EQ(direct.status, 0) << direct.err;
    EXPECT_EQ(r.retimed(), through_points);
    // Synchro prints the match on standard output along with its own report, while points above
    // keeps it on standard error, away from the times the shell collects.
    EXPECT_EQ(direct.out.rfind("points: Matched ", 0), 0u) << direct.out;
    EXPECT_NE(direct.out.find("\nmap: scale 0.9590"), std::string::npos) << direct.out;
}

TEST(Cli, PointsRefusesAnotherFilmWithNothingOnStandardOutput) {
    const ReferenceFolder r;
    // Both commands must refuse: points has no times to print, and synchro must not re-time by a
    // poor match. The path in the message shows that other.srt was looked for beside ep, not in
    // it.
    for (const char* command : {"points", "synchro"}) {
        const auto run = cli(r.folder.path(), std::string("-C ep ") + command + " --reference other.srt");
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_NE(run.err.find(r.folder.path().string() + "/other.srt do not match"), std::string::npos)
            << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(r.folder / "ep" /
                                         "titres-dur\xC3\xA9"
                                         "e.srt"));
}

// --fps re-times by the exact ratio of the two rates and names it.
TEST(Cli, SynchroFpsRetimesByTheRatioOfTheRates) {
    TempFolder folder;
    // The times are chosen to come out even: 00:16:41 is 1001 s, and 1001 * 24000 / 1001 / 25 =
    // 960 s, which is 00:16:00,000. The end, 1002.001 s, becomes 960.96 s.
    write_file(folder / "sous-titres.srt", "1\r\n00:16:41,000 --> 00:16:42,001\r\nText\r\n");
    const auto run = cli(folder.path(), "-v synchro --fps 23.976:25");
    EXPECT_EQ(run.status, 0) << run.err;
    // The scale is shown with seven digits, slightly below the exact ratio, and the tiny offset
    // makes up part of the difference over these times. The map line rounds it to 0.000.
    EXPECT_EQ(run.out, "synchro: 1 subtitle -> titres-dur\xC3\xA9"
                       "e.srt; scale 0.9590409, offset 2.95500000220272E-05\n"
                       "map: scale 0.959041 (23.976 to 25 fps), offset 0.000 s\n");
    EXPECT_EQ(read_file(folder / "titres-dur\xC3\xA9"
                                 "e.srt"),
              "1\r\n00:16:00,000 --> 00:16:00,960\r\nText\r\n");
}

// With a command, before or after it, --help is that command's help: its
// usage line, what it does and its options, then the options of every
// command; the times are told where the command takes them.
TEST(Cli, HelpWithACommandIsThatCommandsHelp) {
    TempFolder folder;
    const std::vector<std::string> names{"format", "build", "synchro", "points"};
    for (const std::string& name : names) {
        const auto after = cli(folder.path(), name + " --help");
        EXPECT_EQ(after.status, 0) << name;
        EXPECT_EQ(after.err, "") << name;
        EXPECT_EQ(cli(folder.path(), "-h " + name).out, after.out) << name;
        EXPECT_EQ(after.out.rfind("Usage: cuewright-cli [-C DIR] [-v] " + name, 0), 0u) << after.out;
        EXPECT_EQ(after.out.find("\n  or:  "), std::string::npos) << after.out;
        // Compares two truths: the line describing a command must be there for the command asked
        // about and absent for the other three. A test for presence alone would also pass on the
        // general help.
        for (const std::string& other : names)
            EXPECT_EQ(after.out.find("\n  " + other + " ") != std::string::npos, other == name) << after.out;
        EXPECT_NE(after.out.find("\n  -C DIR, --directory=DIR  "), std::string::npos) << after.out;
        EXPECT_NE(after.out.find("\n  --  "), std::string::npos) << after.out;
        EXPECT_EQ(after.out.find("Examples:"), std::string::npos) << after.out;
        // Synchro is the only one of the four that takes times as arguments, so the explanation of
        // a time belongs to its help alone.
        EXPECT_EQ(after.out.find("A time is hours:minutes:seconds") != std::string::npos, name == "synchro");
    }
}

TEST(Cli, ADeletedWorkingFolderIsNamedByItsPath) {
    TempFolder folder;
    const auto gone = folder / "gone";
    std::filesystem::create_directory(gone);
    // The rmdir runs once the shell is inside the folder, so the program starts in a folder that
    // no longer exists. Linux allows this for an empty folder in use. The message can still give
    // the path that was deleted.
    const auto run = cli(gone, "format", "rmdir '" + gone.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "cuewright-cli: Cannot get the working folder " + gone.string() +
                  ": it has been deleted. Make the folder again at that path to go on working there, "
                  "or start again from a folder that exists.\n");
}

// A folder moved since the shell entered it is where the command works.
TEST(Cli, AMovedWorkingFolderIsFollowed) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "before");
    write_file(folder / "before" / "subtitle.srt", kSrt);
    // The shell enters "before" and then renames it, so the program starts in a folder whose old
    // path leads nowhere. The result must appear under "after".
    const auto run = cli(folder / "before", "format",
                         "mv '" + (folder / "before").string() + "' '" + (folder / "after").string() + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(folder / "after" / "subtitle.txt"), "One.\r\nTwo.\r\n");
}

// As after "rm -r ep1; mkdir ep1" from another shell: the command works in
// the new folder, as a relative -C does from it.
TEST(Cli, AWorkingFolderMadeAgainAtItsPathIsUsed) {
    TempFolder folder;
    const auto again = folder / "again";
    std::filesystem::create_directories(again / "ep");
    // The first pass names the working folder itself, the second a folder below it; each must be
    // found in the new folder, not in the deleted one the shell still stands in.
    for (const char* where : {".", "ep"}) {
        const auto target = std::string(where) == "." ? again : again / "ep";
        // The subtitle file is written by its full path, since a relative one would lead from the
        // deleted folder. Each pass starts with the rm, so no output of the pass before remains.
        // The doubled backslashes leave \n for the shell's printf to turn into line ends.
        const auto run = cli(again, std::string("-C ") + where + " format",
                             "rm -r '" + again.string() + "' && mkdir -p '" + (again / "ep").string() +
                                 "' && printf '1\\n0:00:01 --> 0:00:02\\nOne.\\n' >'" +
                                 (target / "subtitle.srt").string() + "'");
        EXPECT_EQ(run.status, 0) << where << run.err;
        // The input had bare line feeds, yet the output ends its line with a carriage return and
        // line feed, as in the other format tests.
        EXPECT_EQ(read_file(target / "subtitle.txt"), "One.\r\n") << where;
    }
}

}  // namespace
}  // namespace cuewright
