/*
 * Checks the file Synchro writes byte for byte, and with it the counts, the warning and the map
 * left in the work state. The tests put sous-titres.srt into a temporary folder, directly or
 * through Format and Build, call synchro_command with four sync texts and read titres-durée.srt
 * back. Parameterised suites cover the line layout, time lines that cannot be read, and times
 * clamped to the writable range. Further tests hold failures to leaving an earlier output
 * untouched and compare longer files with stored fixtures.
 */
#include "commands/synchro.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "commands/build.h"
#include "commands/format.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The tests rely on these starting texts giving the identity map.
const SyncTexts kIdentity = start_sync_texts();
// The order is real start, file start, real end, file end. File time 0 goes to 2.5 s and one hour
// to one hour and 2.5 s, so the scale is 1 and each time moves 2.5 s later.
const SyncTexts kShift{"00:00:02,500", "00:00:00,000", "01:00:02,500", "01:00:00,000"};
// File time 12 s goes to 10 s and 3605 s to 3600 s, so the scale is 3590 / 3593, a little below 1.
const SyncTexts kStretchAndShift{"00:00:10,000", "00:00:12,000", "01:00:00,000", "01:00:05,000"};

// Uses a fresh work state per call, so no map carries over from one run to the next. A second call
// in the same folder replaces both the input and the earlier output.
std::string run_synchro(const TempFolder& folder, const std::string& input, const SyncTexts& texts) {
    write_file(folder / kSousTitresSrt, input);
    WorkState state;
    synchro_command(state, folder.path(), texts);
    return read_file(folder / kTitresDureeSrt);
}

TEST(Synchro, RetimesEveryEntryOfABuiltFile) {
    TempFolder folder;
    const std::string input = crlf({"1", "00:00:01,000 --> 00:00:02,500", "First line.", "", "2",
                                    "00:00:03,000 --> 00:00:04,000", "Second line."});
    EXPECT_EQ(run_synchro(folder, input, kShift),
              crlf({"1", "00:00:03,500 --> 00:00:05,000", "First line.", "", "2",
                    "00:00:05,500 --> 00:00:06,500", "Second line."}));
    // The input already has the layout Synchro writes, so the identity must give back the same
    // bytes, over the output of the run before.
    EXPECT_EQ(run_synchro(folder, input, kIdentity), input);
    // The list also proves that no temporary file stays behind. The literal is split because the
    // "e" after \xA9 is a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(list_folder(folder.path()), "sous-titres.srt\ntitres-dur\xC3\xA9"
                                          "e.srt\n");
}

TEST(Synchro, LeavesTheMapInTheWorkState) {
    TempFolder folder;
    // Even an empty input must leave the map in the state, since the map comes from the sync texts
    // alone.
    write_file(folder / kSousTitresSrt, "");
    WorkState state;
    synchro_command(state, folder.path(), kStretchAndShift);
    // 3590 / 3593 to seven digits. With that rounded scale the start point gives an offset of 10 -
    // 12 * 0.9991651 = -1.9899812 and the end point 3600 - 3605 * 0.9991651 = -1.9901855; the
    // expected offset is their mean, so changing the rounding of the scale changes the offset too.
    EXPECT_EQ(state.Scale_Text, "0.9991651");
    EXPECT_EQ(state.Offset_Text, "-1.99008335000008");
    EXPECT_EQ(read_file(folder / kTitresDureeSrt), "");
}

// Input and output are whole files, line ends included, so a missing or extra empty line fails the
// case.
struct Case {
    const char* name;
    std::string input;
    std::string output;
};

// Shown by the test runner instead of the bytes of the case.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SynchroLayout : public ::testing::TestWithParam<Case> {};

// The shift has scale 1, so the expected times are the input times plus 2.5 s and a case can
// concentrate on which lines survive.
TEST_P(SynchroLayout, CopiesSignificantLinesAndRetimesTimeLinesAfterIndexLines) {
    TempFolder folder;
    EXPECT_EQ(run_synchro(folder, GetParam().input, kShift), GetParam().output);
}

// Blank lines and lines starting with ";" are dropped, and an empty line is written before an
// index line unless it reads exactly "1"; "01" gets one. After an index line, a line of two times
// is re-timed, a line with an arrow but unreadable times is copied, and other text is lost. The
// line after a re-timed one is copied even if it is a number. So "In", "1984", "the end" turns
// "1984" into an index line, puts an empty line before it and loses "the end".
INSTANTIATE_TEST_SUITE_P(
    Layout, SynchroLayout,
    ::testing::Values(
        Case{"FirstIndexOtherThanOneGetsAnEmptyLineBefore", crlf({"5", "00:00:01,000 --> 00:00:02,000", "a"}),
             crlf({"", "5", "00:00:03,500 --> 00:00:04,500", "a"})},
        Case{"IndexOneInTheMiddleGetsNone",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", "1", "00:00:03,000 --> 00:00:04,000", "b"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "a", "1", "00:00:05,500 --> 00:00:06,500", "b"})},
        Case{"IndexZeroOneGetsOne", crlf({"01", "00:00:01,000 --> 00:00:02,000", "a"}),
             crlf({"", "01", "00:00:03,500 --> 00:00:04,500", "a"})},
        Case{"BlankAndCommentLinesAreNotCopied",
             crlf({"  ", "1", "", "00:00:01,000 --> 00:00:02,000", "; note", "  a  ", "", "", "b", "", "",
                   "2", "00:00:03,000 --> 00:00:04,000", "c", "", ""}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "a", "b", "", "2", "00:00:05,500 --> 00:00:06,500",
                   "c"})},
        Case{"AnIndexLineFollowedByTextLosesThatLine",
             crlf({"1", "not a time", "kept", "00:00:01,000 --> 00:00:02,000"}),
             crlf({"1", "kept", "00:00:01,000 --> 00:00:02,000"})},
        Case{"ATimeLineNotAfterAnIndexLineIsText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "00:00:07,000 --> 00:00:08,000"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "a", "00:00:07,000 --> 00:00:08,000"})},
        Case{"TheLineAfterARetimedLineIsCopiedWhateverItIs",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "2", "text"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "2", "text"})},
        Case{"ALaterNumericTextLineIsAnIndexLine",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "In", "1984", "the end", "7",
                   "00:00:09,000 --> 00:00:10,000", "x"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "In", "", "1984", "", "7",
                   "00:00:11,500 --> 00:00:12,500", "x"})},
        Case{"CoordinatesAfterTheEndTimeAreKept",
             crlf({"1", "00:00:01,000 --> 00:00:02,000 X1:40 X2:600", "a"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500 X1:40 X2:600", "a"})},
        Case{"ANoteAfterATabIsKept", crlf({"1", "0:00:01 --> 0:00:02,5\tnote", "a"}),
             crlf({"1", "00:00:03,500 --> 00:00:05,000\tnote", "a"})},
        Case{"OneDigitHoursAndNoFractions", crlf({"1", "0:00:00 --> 0:00:05", "a"}),
             crlf({"1", "00:00:02,500 --> 00:00:07,500", "a"})},
        Case{"ALineNotOfTwoTimesIsCopiedAsWritten", crlf({"1", "00:00:01,000 --> 00:00:02,000X1:40", "a"}),
             crlf({"1", "00:00:01,000 --> 00:00:02,000X1:40", "a"})},
        Case{"ArrowsWithoutBlanksOrWithOneHyphen",
             crlf({"1", "0:00:01-->0:00:02", "a", "", "2", "00:00:03,000 -> 00:00:04,000", "b", "", "3",
                   "00:00:05,000 - > 00:00:06,000", "c", "", "4", "00:00:07,000 -- > 00:00:08,000 X1:4",
                   "d"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "a", "", "2", "00:00:05,500 --> 00:00:06,500", "b",
                   "", "3", "00:00:07,500 --> 00:00:08,500", "c", "", "4",
                   "00:00:09,500 --> 00:00:10,500 X1:4", "d"})},
        Case{"MinutesAndSecondsAndThreeSecondDigits",
             crlf({"1", "00:11.000 --> 00:13.000", "a", "", "2", "00:00:013,567 --> 00:00:014,000", "b"}),
             crlf({"1", "00:00:13,500 --> 00:00:15,500", "a", "", "2", "00:00:16,067 --> 00:00:16,500",
                   "b"})},
        Case{"InputEndingInBlankLinesGrowsNoEmptyLine",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", ""}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "a"})},
        Case{"InputEndingOnARetimedLineWritesItOnce", crlf({"1", "00:00:01,000 --> 00:00:02,000", ";c"}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500"})},
        Case{"InputEndingOnAnIndexLine", crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", "2", ""}),
             crlf({"1", "00:00:03,500 --> 00:00:04,500", "a", "", "2"})},
        Case{"EmptyInputGivesAnEmptyFile", "", ""}),
    testing::CaseName());

// The identity map gives back minutes-and-seconds times and three-digit
// fields as timecodes, never their characters read at fixed positions.
TEST(Synchro, TheIdentityWritesTheTimesAsRead) {
    TempFolder folder;
    // Cut at twelve characters, the first time line would yield "00:11.000 --", which is no time;
    // the sides have to be split at the arrow.
    const std::string input =
        crlf({"1", "00:11.000 --> 00:13.000", "a", "", "2", "00:00:013,567 --> 00:00:20,000", "b"});
    EXPECT_EQ(run_synchro(folder, input, kIdentity), crlf({"1", "00:00:11,000 --> 00:00:13,000", "a", "", "2",
                                                           "00:00:13,567 --> 00:00:20,000", "b"}));
}

// An empty warning means that no notice is expected. Otherwise the whole text is compared, so its
// singular and plural forms are both fixed here.
struct UnreadCase {
    const char* name;
    std::vector<std::string> time_lines;  // one subtitle each
    std::size_t unread_lines;
    std::string warning;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as UnreadCase.
void PrintTo(const UnreadCase& c, std::ostream* out) {
    *out << c.name;
}

// Each parameter type needs a fixture class of its own, because TestWithParam is bound to one
// type.
class SynchroUnread : public ::testing::TestWithParam<UnreadCase> {};

// A time line whose sides are not both times is copied as written, the
// others re-timed, and the notice counts the copied ones and names the first.
TEST_P(SynchroUnread, CopiesTheLineAsWrittenAndTellsTheFirst) {
    std::string input;
    std::string output;
    for (std::size_t i = 0; i < GetParam().time_lines.size(); ++i) {
        const std::string& line = GetParam().time_lines[i];
        input += crlf({std::to_string(i + 1), line, "text", ""});
        // Just this one spelling is expected to be re-timed. A new case with another readable time
        // line would be compared with its unchanged text and fail, unless this test is extended.
        const bool retimed = line == "00:00:01,000 --> 00:00:02,000";
        // Synchro writes the empty line before an index other than "1", not after a text, so the
        // expected file has none at its end.
        if (i > 0) output += "\r\n";
        output += crlf({std::to_string(i + 1), retimed ? "00:00:03,500 --> 00:00:04,500" : line, "text"});
    }
    TempFolder folder;
    write_file(folder / kSousTitresSrt, input);
    WorkState state;
    const SynchroResult result = synchro_command(state, folder.path(), kShift);
    EXPECT_EQ(read_file(folder / kTitresDureeSrt), output);
    EXPECT_EQ(result.unread_lines, GetParam().unread_lines);
    // A time line is either re-timed or counted as unread, so the two counts add up to the number
    // of subtitles.
    EXPECT_EQ(result.retimed_lines, GetParam().time_lines.size() - GetParam().unread_lines);
    EXPECT_EQ(result.warning.text(), GetParam().warning);
}

INSTANTIATE_TEST_SUITE_P(
    Unread, SynchroUnread,
    ::testing::Values(
        UnreadCase{"AllTimes", {"00:00:01,000 --> 00:00:02,000"}, 0, ""},
        UnreadCase{
            "OneWordForATime",
            {"00:00:01,000 --> 00:00:02,000", "00:00:01,000 --> soon"},
            1,
            "1 time line of sous-titres.srt was copied into titres-dur\xC3\xA9"
            "e.srt as it was, not re-timed: its start and end are not both times. It is line 6. Write it "
            "as a start and an end time, such as \"00:00:01,000 --> 00:00:04,000\", and run Synchro "
            "again."},
        UnreadCase{
            "FieldsBeyond59AndAHalfLine",
            {"00:00:01,000 --> 00:00:02,000", "00:00:01,000 --> 00:00:60,000", "00:61:00 --> 01:02:00",
             "00:00:01,000 at --> 00:00:02,000"},
            3,
            "3 time lines of sous-titres.srt were copied into titres-dur\xC3\xA9"
            "e.srt as they were, not re-timed: their start and end are not both times. The first is line "
            "6. Write each as a start and an end time, such as \"00:00:01,000 --> 00:00:04,000\", and run "
            "Synchro again."},
        UnreadCase{
            "OtherArrowsAreTimeLinesToo",
            {"00:00:01,000 -> soon", "00:00:60,000->00:00:61,000", "00:00:01,000 --> 00:00:02,000"},
            2,
            "2 time lines of sous-titres.srt were copied into titres-dur\xC3\xA9"
            "e.srt as they were, not re-timed: their start and end are not both times. The first is line "
            "2. Write each as a start and an end time, such as \"00:00:01,000 --> 00:00:04,000\", and run "
            "Synchro again."}),
    testing::CaseName());

// Each failure leaves an earlier output exactly as it was, and no temporary file.
TEST(Synchro, AFailureLeavesTheEarlierOutputAsItWas) {
    // Only the start of the message is compared, because some messages go on with the path of the
    // temporary folder, which the table cannot know.
    struct FailureCase {
        const char* name;
        const char* input;  // nullptr: no sous-titres.srt
        SyncTexts texts;
        std::string message_start;
    };
    // Hours enough to go beyond the float range.
    const std::string overflow = "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n1" +
                                 std::string(39, '0') + ":00:00 --> 00:00:02,000\r\nb\r\n";
    const FailureCase cases[] = {
        {"missing input", nullptr, kIdentity, "Cannot open sous-titres.srt in "},
        {"equal file times",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n",
         {"00:00:01,000", "00:00:05,000", "00:00:09,000", "00:00:05,000"},
         "The two sync points have the same file time (00:00:05,000)"},
        {"missing input and a box that is not a time",
         nullptr,
         {"8.3", "0:00:00", "1:00:00", "1:00:00"},
         "Cannot open sous-titres.srt in "},
        {"a box that is not a time",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n",
         {"00:00:00,000", "00:00:00,000", "00:00:1E+39", "01:00:00,000"},
         "End Real is not a time: \"00:00:1E+39\""},
        {"overflow in a sync text",
         "",
         {"00:00:00,000", "00:00:00,000", "1" + std::string(39, '0') + ":00:00", "01:00:00,000"},
         "End Real is out of range: "},
        {"real times swapped",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n",
         {"01:00:00,000", "00:00:00,000", "00:00:00,000", "01:00:00,000"},
         "The two sync points are in a different order in real time than in the file: "},
        {"overflow in the middle of the file", overflow.c_str(), kShift,
         "Cannot re-time line 6 of sous-titres.srt in "},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        // A null pointer means no file, while an empty string still creates an empty one; the case
        // of a sync text out of range depends on that difference.
        if (c.input) write_file(folder / kSousTitresSrt, c.input);
        // Without an earlier output there would be nothing to show whether a failed run had
        // overwritten it.
        write_file(folder / kTitresDureeSrt, "earlier work\r\n");
        const auto before = list_folder(folder.path());
        WorkState state;
        try {
            synchro_command(state, folder.path(), c.texts);
            // This records a failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": expected a failure";
        } catch (const Failure& failure) {
            // rfind with position 0 can match only at the very start, so a result of 0 means the
            // message begins with the expected text.
            EXPECT_EQ(std::string(failure.what()).rfind(c.message_start, 0), 0u)
                << c.name << ": " << failure.what();
        }
        // The content is checked apart from the list of names, because an overwritten file would
        // leave the list unchanged.
        EXPECT_EQ(read_file(folder / kTitresDureeSrt), "earlier work\r\n") << c.name;
        EXPECT_EQ(list_folder(folder.path()), before) << c.name;
    }
}

TEST(Synchro, FormatBuildSynchroStretchAndShift) {
    TempFolder folder;
    // The path is joined by literal concatenation, so CUEWRIGHT_TEST_DATA has to expand to a
    // string literal.
    write_file(folder / kSubtitleSrt, read_file(CUEWRIGHT_TEST_DATA "/retime.srt"));
    WorkState state;
    // The order matters: Format writes the text and timing files, Build joins them into
    // sous-titres.srt, and Synchro reads that. Build takes only the folder, so what it needs
    // passes through the files and not through the state.
    format_command(state, folder.path());
    build_command(folder.path());
    const SynchroResult result = synchro_command(state, folder.path(), kStretchAndShift);
    EXPECT_EQ(read_file(folder / kTitresDureeSrt), read_file(CUEWRIGHT_TEST_DATA "/retime-synchro.srt"));
    EXPECT_EQ(result.retimed_lines, 4u);
    // The offset is about -1.99 s, so a file time earlier than about 1.99 s falls before zero and
    // is clamped.
    EXPECT_EQ(result.clamped_times, 2u);  // both times of subtitle 1, before 0
}

// Files of time lines in the fixed layout come out exactly as they did when
// every line was read at the fixed positions: three maps, one that moves
// times below 0, one that squeezes 99 hours into 50, and one that spreads 50
// hours over 99 and beyond 100. The last three time lines have minutes or
// seconds beyond 59, which are no times: they are copied as written.
TEST(Synchro, KeepsTheBytesOfFilesInTheFixedLayout) {
    // output is the fixture to compare with and also the label shown when a case fails.
    struct FixtureCase {
        const char* output;
        SyncTexts texts;
        std::size_t clamped_times;
    };
    // The squeeze takes 99 hours of file time to 50, so nothing leaves the range. The spread takes
    // 50 hours to 99, a scale of 1.98, and a file time beyond about 50:30:18 reaches 100 hours and
    // is clamped.
    const FixtureCase cases[] = {
        {"canonical-stretch.srt", kStretchAndShift, 5},
        {"canonical-squeeze.srt", {"00:00:01,000", "00:00:01,000", "50:00:00,000", "99:00:00,000"}, 0},
        {"canonical-spread.srt", {"00:00:00,000", "00:00:00,000", "99:00:00,000", "50:00:00,000"}, 36},
    };
    const std::string input = read_file(CUEWRIGHT_TEST_DATA "/canonical.srt");
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.output);
        TempFolder folder;
        write_file(folder / kSousTitresSrt, input);
        WorkState state;
        const SynchroResult result = synchro_command(state, folder.path(), c.texts);
        EXPECT_EQ(read_file(folder / kTitresDureeSrt),
                  read_file(std::string(CUEWRIGHT_TEST_DATA "/") + c.output));
        // The re-timed and unread counts are the same for the three maps, since whether a line can
        // be read does not depend on the map; just the clamped count varies.
        EXPECT_EQ(result.retimed_lines, 40u);
        EXPECT_EQ(result.unread_lines, 3u);
        EXPECT_EQ(result.clamped_times, c.clamped_times);
    }
}

// clamped_times counts times and not lines, so one subtitle can add two.
struct ClampCase {
    const char* name;
    std::vector<std::string> time_lines;  // one subtitle each
    SyncTexts texts;
    std::size_t clamped_times;
    std::string warning;
};

void PrintTo(const ClampCase& c, std::ostream* out) {
    *out << c.name;
}

class SynchroClamps : public ::testing::TestWithParam<ClampCase> {};

// The time lines of a case must all be readable, because the last check expects as many re-timed
// lines as subtitles. A clamped time still counts as re-timed.
TEST_P(SynchroClamps, CountsTheClampedTimesAndTellsTheFirstLine) {
    std::string input;
    for (std::size_t i = 0; i < GetParam().time_lines.size(); ++i)
        input += crlf({std::to_string(i + 1), GetParam().time_lines[i], "text", ""});
    TempFolder folder;
    write_file(folder / kSousTitresSrt, input);
    WorkState state;
    const SynchroResult result = synchro_command(state, folder.path(), GetParam().texts);
    EXPECT_EQ(result.clamped_times, GetParam().clamped_times);
    EXPECT_EQ(result.warning.text(), GetParam().warning);
    EXPECT_EQ(result.retimed_lines, GetParam().time_lines.size());
}

// File time 10 s goes to 0, so each time moves 10 s earlier and anything before 10 s falls below
// zero.
const SyncTexts kBackTen{"00:00:00,000", "00:00:10,000", "01:00:00,000", "01:00:10,000"};
// File time 0 goes to 99:00:00 at scale 1, so a file time of one hour is the first to reach 100
// hours.
const SyncTexts kOnNinetyNine{"99:00:00,000", "00:00:00,000", "99:00:01,000", "00:00:01,000"};

INSTANTIATE_TEST_SUITE_P(
    Clamps, SynchroClamps,
    ::testing::Values(
        ClampCase{"NoneNoWarning", {"00:00:10,000 --> 00:00:12,000"}, kBackTen, 0, ""},
        ClampCase{
            "OneStartBeforeZero",
            {"00:00:20,000 --> 00:00:22,000", "00:00:09,000 --> 00:00:11,000"},
            kBackTen,
            1,
            "1 re-timed time lies outside 00:00:00,000 to 99:59:59,999 and was written in titres-dur\xC3\xA9"
            "e.srt as the nearer of the two; it comes from line 6 of sous-titres.srt. If that subtitle "
            "should show, check the four sync times."},
        ClampCase{
            "StartAndEndCountAsTwo",
            {"00:00:20,000 --> 00:00:22,000", "00:00:01,000 --> 00:00:02,000", "00:00:03 --> 00:00:04"},
            kBackTen,
            4,
            "4 re-timed times lie outside 00:00:00,000 to 99:59:59,999 and were written in titres-dur\xC3\xA9"
            "e.srt as the nearer of the two; the first comes from line 6 of sous-titres.srt. If those "
            "subtitles should show, check the four sync times."},
        ClampCase{
            "FromHundredHours",
            {"00:00:00,000 --> 01:00:00,000", "01:00:00,000 --> 01:00:01,000"},
            kOnNinetyNine,
            3,
            "3 re-timed times lie outside 00:00:00,000 to 99:59:59,999 and were written in titres-dur\xC3\xA9"
            "e.srt as the nearer of the two; the first comes from line 2 of sous-titres.srt. If those "
            "subtitles should show, check the four sync times."},
        ClampCase{"ZeroExactlyIsNoClamp", {"00:00:10,000 --> 00:00:10,001"}, kBackTen, 0, ""},
        ClampCase{
            "LinesWithOtherArrowsCountToo",
            {"00:00:05,000 - > 00:00:06,000 X1:40"},
            kBackTen,
            2,
            "2 re-timed times lie outside 00:00:00,000 to 99:59:59,999 and were written in titres-dur\xC3\xA9"
            "e.srt as the nearer of the two; the first comes from line 2 of sous-titres.srt. If those "
            "subtitles should show, check the four sync times."}),
    testing::CaseName());

}  // namespace
}  // namespace cuewright
