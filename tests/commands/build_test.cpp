/*
 * Runs build_command in temporary folders and compares the exact bytes of sous-titres.srt, with
 * the entry count and the warning where a test is about them. Most tests hand two texts to
 * run_build, which writes the input pair, builds and reads the output back. The failure test and
 * the one that follows Format prepare their folders themselves, as they need a missing file or
 * files that Format wrote. Expected outputs have a blank line between entries and none after the
 * last.
 */
#include "commands/build.h"

#include <gtest/gtest.h>

#include "commands/format.h"
#include "core/messages/failure.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

struct Built {
    std::string srt;
    BuildResult result;
};

Built run_build(const TempFolder& folder, const std::string& txt, const std::string& dat) {
    write_file(folder / "subtitle.txt", txt);
    write_file(folder / "subtitle.dat", dat);
    // Must come before the return statement: braced initializers are evaluated left to right, so a
    // call inside the braces would run after read_file had looked for the output.
    const auto result = build_command(folder.path());
    return {read_file(folder / "sous-titres.srt"), result};
}

const std::string kTwoTimes = crlf({"00:00:01,000 --> 00:00:02,500", "00:00:03,000 --> 00:00:04,000"});

TEST(Build, JoinsTextsAndTimesIntoNumberedEntries) {
    TempFolder folder;
    const auto built = run_build(folder, crlf({"First line.", "Second line."}), kTwoTimes);
    EXPECT_EQ(built.srt, crlf({"1", "00:00:01,000 --> 00:00:02,500", "First line.", "", "2",
                               "00:00:03,000 --> 00:00:04,000", "Second line."}));
    EXPECT_EQ(built.result.entries, 2u);
    EXPECT_EQ(built.result.warning.text(), "");
    EXPECT_EQ(list_folder(folder.path()), "sous-titres.srt\nsubtitle.dat\nsubtitle.txt\n");
}

struct Case {
    const char* name;
    std::string txt;
    std::string dat;
    std::string srt;
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class BuildCase : public ::testing::TestWithParam<Case> {};

TEST_P(BuildCase, PairsLinesInOrder) {
    TempFolder folder;
    // Only the bytes are compared, so a case may have unequal counts: the first one has 0 texts
    // for 2 times.
    EXPECT_EQ(run_build(folder, GetParam().txt, GetParam().dat).srt, GetParam().srt);
}

// The two inputs are filtered differently. Texts are trimmed and blank ones dropped, so "   "
// makes no entry and "  a  " becomes "a". Time lines are taken raw: an empty line or one starting
// with ; is dropped, but "   " and " ;kept" stay. In TimeLinesAreCopiedUntrimmed five time lines
// thus give three entries.
INSTANTIATE_TEST_SUITE_P(
    Pairing, BuildCase,
    ::testing::Values(Case{"EmptyTextsGiveAnEmptyFile", "", kTwoTimes, ""},
                      Case{"BlankAndCommentTextLinesSkippedAndTrimmed",
                           crlf({"", "; note", "  a  ", "   ", "b"}), kTwoTimes,
                           crlf({"1", "00:00:01,000 --> 00:00:02,500", "a", "", "2",
                                 "00:00:03,000 --> 00:00:04,000", "b"})},
                      Case{"TrailingBlankTextLinesMakeNoEntry", crlf({"a", "", "; end", ""}), kTwoTimes,
                           crlf({"1", "00:00:01,000 --> 00:00:02,500", "a"})},
                      Case{"TimeLinesAreCopiedUntrimmed", crlf({"a", "b", "c"}),
                           crlf({"", "   ", ";skipped", " ;kept", "  00:00:01,000 --> 00:00:02,000 X1:4  "}),
                           crlf({"1", "   ", "a", "", "2", " ;kept", "b", "", "3",
                                 "  00:00:01,000 --> 00:00:02,000 X1:4  ", "c"})},
                      Case{"TextsThatLookLikeNumbersOrTimesAreText",
                           crlf({"12", "00:00:09,000 --> 00:00:10,000"}), kTwoTimes,
                           crlf({"1", "00:00:01,000 --> 00:00:02,500", "12", "", "2",
                                 "00:00:03,000 --> 00:00:04,000", "00:00:09,000 --> 00:00:10,000"})},
                      Case{"LastLineWithoutTerminator", "a\r\nb", kTwoTimes,
                           crlf({"1", "00:00:01,000 --> 00:00:02,500", "a", "", "2",
                                 "00:00:03,000 --> 00:00:04,000", "b"})}),
    testing::CaseName());

// An editor may save the translated texts as UTF-16; they build as UTF-8.
TEST(Build, ReadsTextsSavedAsUtf16) {
    TempFolder folder;
    // The length is passed because the text holds zero bytes, and a plain C string would end at
    // the first. It must match the literal: 2 bytes of byte order mark, 10 for three letters and a
    // line end, 2 for the b.
    const std::string utf16le("\xFF\xFE"
                              "\xE9\0t\0\xE9\0\r\0\n\0"
                              "b\0",
                              14);
    const auto built = run_build(folder, utf16le, kTwoTimes);
    EXPECT_EQ(built.srt, crlf({"1", "00:00:01,000 --> 00:00:02,500", "\xC3\xA9t\xC3\xA9", "", "2",
                               "00:00:03,000 --> 00:00:04,000", "b"}));
}

TEST(Build, NumbersRunOnWithoutGapsPastTheShortRange) {
    TempFolder folder;
    std::string txt, dat;
    // Just past 32767, the largest signed 16-bit value: a counter of that width would go wrong
    // from entry 32768 on.
    constexpr int kCount = 32770;
    for (int i = 1; i <= kCount; ++i) {
        txt += "t" + std::to_string(i) + "\r\n";
        dat += "00:00:01,000 --> 00:00:02,000\r\n";
    }
    const auto built = run_build(folder, txt, dat);
    EXPECT_EQ(built.result.entries, std::size_t(kCount));
    EXPECT_NE(built.srt.find("\r\n\r\n10\r\n00:00:01,000 --> 00:00:02,000\r\nt10\r\n"), std::string::npos);
    const std::string last = "\r\n\r\n32770\r\n00:00:01,000 --> 00:00:02,000\r\nt32770\r\n";
    // Compared as the tail of the file, so a stray blank line after the last entry fails too.
    EXPECT_EQ(built.srt.substr(built.srt.size() - last.size()), last);
}

TEST(Build, WarnsWhenTheCountsDifferAndWritesOnlyCompletePairs) {
    struct Mismatch {
        std::string txt, dat, srt, warning;
    };
    // The smaller count decides: 3 texts and 2 times give 2 entries. The blank line and the
    // comment added in the second case leave its time count at 2. The wording is singular for 1
    // and plural for 0.
    const Mismatch cases[] = {
        {crlf({"a", "b", "c"}), kTwoTimes,
         crlf({"1", "00:00:01,000 --> 00:00:02,500", "a", "", "2", "00:00:03,000 --> 00:00:04,000", "b"}),
         "subtitle.txt has 3 text lines but subtitle.dat has 2 time lines; 2 subtitles were written."},
        {crlf({"a"}), kTwoTimes + "\r\n;c\r\n", crlf({"1", "00:00:01,000 --> 00:00:02,500", "a"}),
         "subtitle.txt has 1 text line but subtitle.dat has 2 time lines; 1 subtitle was written."},
        {crlf({"a", "b"}), "\r\n; only a comment\r\n", "",
         "subtitle.txt has 2 text lines but subtitle.dat has 0 time lines; 0 subtitles were written."},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto built = run_build(folder, c.txt, c.dat);
        EXPECT_EQ(built.srt, c.srt);
        EXPECT_EQ(built.result.warning.text(), c.warning);
    }
}

TEST(Build, AMissingInputLeavesTheOldOutputAsItWas) {
    for (const char* missing : {"subtitle.txt", "subtitle.dat"}) {
        TempFolder folder;
        write_file(folder / "subtitle.txt", "a\r\n");
        write_file(folder / "subtitle.dat", kTwoTimes);
        write_file(folder / "sous-titres.srt", "earlier work\r\n");
        // Each input is missing in turn while the other is present, so the old output must survive
        // whichever of the two is absent.
        std::filesystem::remove(folder / missing);
        try {
            build_command(folder.path());
            // FAIL returns from the test, so the checks after the catch run only once a Failure
            // was caught.
            FAIL() << "expected a failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(std::string(failure.what()), "Cannot open " + std::string(missing) + " in " +
                                                       folder.path().string() +
                                                       ": no such file. Run Format first.");
        }
        EXPECT_EQ(read_file(folder / "sous-titres.srt"), "earlier work\r\n");
        EXPECT_EQ(list_folder(folder.path()).find(".tmp"), std::string::npos);
    }
}

TEST(Build, AfterFormatGivesOneTextLinePerSubtitle) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", read_file(CUEWRIGHT_TEST_DATA "/episode.srt"));
    WorkState state;
    format_command(state, folder.path());
    // Build gets its input from the files Format has just written, not from state, so the order of
    // the two calls matters.
    const auto result = build_command(folder.path());
    EXPECT_EQ(result.entries, 8u);
    EXPECT_EQ(result.warning.text(), "");
    // Compared byte for byte, so the stored file must keep its line ends.
    EXPECT_EQ(read_file(folder / "sous-titres.srt"), read_file(CUEWRIGHT_TEST_DATA "/episode-built.srt"));
}

}  // namespace
}  // namespace cuewright
