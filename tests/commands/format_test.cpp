/*
 * Runs format_command on a subtitle.srt in a temporary folder and checks what it leaves behind:
 * the bytes of subtitle.txt and subtitle.dat, the two tables of the work state, and the notice or
 * Failure. Tables of cases feed two parameterised tests, one for runs that write and one for runs
 * that find nothing to write. The single tests after them cover what depends on earlier state,
 * such as a second run, a reset, a blocked output or emptied tables. Expected messages carry
 * "{folder}", which in_folder replaces once the folder of the test is known.
 */
#include "commands/format.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "core/messages/failure.h"
#include "test_support.h"

namespace cuewright {
namespace {

using testing::crlf;
using testing::entries_of;
using testing::list_folder;
using testing::read_file;
using testing::TempFolder;
using testing::write_file;

// The bytes of both output files, read back after a run.
struct Outputs {
    std::string txt;
    std::string dat;
};

// Writes over subtitle.srt but keeps the folder's other files and the state, so calls in a row act
// as successive runs. The FormatResult is dropped, so notices go unchecked here. A Failure passes
// through before the outputs are read, leaving the new subtitle.srt in place.
Outputs run_format(WorkState& state, const TempFolder& folder, const std::string& srt) {
    write_file(folder / "subtitle.srt", srt);
    format_command(state, folder.path());
    return {read_file(folder / "subtitle.txt"), read_file(folder / "subtitle.dat")};
}

// The final "" adds an empty line, so the bytes end in two line ends. One case cuts off the last
// two bytes to get the same input ending right after "Three.".
const std::string kThree =
    crlf({"1", "00:00:01,000 --> 00:00:02,000", "One.", "", "2", "00:00:03,000 --> 00:00:04,000", "Two,",
          "on two lines.", "", "3", "00:00:05,000 --> 00:00:06,500", "Three.", ""});
// The second subtitle has two lines of text, which come out as one line joined by a single blank:
// each subtitle takes one line here and one in kThreeTimes.
const std::string kThreeTexts = crlf({"One.", "Two, on two lines.", "Three."});
const std::string kThreeTimes =
    crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000", "00:00:05,000 --> 00:00:06,500"});

// UTF-16 or UTF-32 bytes of a text, little- or big-endian.
template <class Text>
std::string encode(const Text& text, bool big_endian) {
    // The width comes from the character type: 2 bytes for char16_t, 4 for char32_t. No byte order
    // mark is added, so a test that wants one puts U+FEFF at the start of its text.
    constexpr std::size_t width = sizeof(typename Text::value_type);
    std::string bytes;
    // Byte k is taken from the low end for little-endian and from the high end for big-endian. The
    // UTF-16 unit 0x20AC thus gives AC 20 or 20 AC. Units are not checked, which lets a case
    // encode a broken one.
    for (const auto unit : text)
        for (std::size_t k = 0; k < width; ++k)
            bytes += static_cast<char>(
                (static_cast<std::uint32_t>(unit) >> (8 * (big_endian ? width - 1 - k : k))) & 0xFF);
    return bytes;
}
// Characters above U+FFFF are already surrogate pairs in a u"" literal. A lone 0xD800 goes through
// unchanged, and the case using it expects U+FFFD, the bytes EF BF BD, in its place.
std::string utf16(const std::u16string& text, bool big_endian) {
    return encode(text, big_endian);
}
// The big-endian case with a bad unit appends the bytes 00 11 00 00 by hand: 0x110000, one past
// the last code point, which must also come out as U+FFFD. Its explicit length of 4 is needed
// because the literal holds NUL bytes.
std::string utf32(const std::u32string& text, bool big_endian) {
    return encode(text, big_endian);
}

// Shared by the failure messages below. It must stay above kNoSubtitle, since strings built at
// start-up in one source file are built in the order they are defined.
const std::string kWhatASubtitleIs = "A subtitle is a number on a line of its own, then a time line such as "
                                     "\"00:00:01,000 --> 00:00:04,000\", then one or more lines of text.";
const std::string kNoSubtitle = "No subtitle was found in subtitle.srt in {folder}. " + kWhatASubtitleIs;
// Starts with a blank because it is appended directly to kNoSubtitle.
const std::string kNulHint =
    " The file holds NUL bytes: it looks like UTF-16 or UTF-32 text without a byte order mark. Save it as "
    "UTF-8 and run Format again.";

// The notice with the test's folder in place of "{folder}".
std::string in_folder(std::string text, const TempFolder& folder) {
    const std::string mark = "{folder}";
    // Only the first mark is replaced, so an expected message may name the folder once; the
    // notices made of two sentences do so. A text without the mark, such as the empty notice,
    // comes back unchanged.
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), folder.path().string());
    return text;
}

// The notice of one broken entry beginning at `line`.
std::string kOneBroken(int line) {
    return "1 entry without a time line was left out, beginning at line " + std::to_string(line) +
           " of subtitle.srt in {folder}. Give it a time line such as \"00:00:01,000 --> 00:00:04,000\" "
           "after "
           "its number and run Format again to keep it.";
}

// Leaving out the last argument gives an empty notice, which the test takes as "Format must say
// nothing", not as "unchecked".
struct Case {
    Case(const char* case_name, std::string srt_bytes, std::string txt_bytes, std::string dat_bytes,
         std::string notice = "")
        : name(case_name),
          srt(std::move(srt_bytes)),
          txt(std::move(txt_bytes)),
          dat(std::move(dat_bytes)),
          warning(std::move(notice)) {}
    // Shown by PrintTo when a case fails.
    const char* name;
    std::string srt;
    std::string txt;
    std::string dat;
    std::string warning;  // the notice, "{folder}" standing for the working folder
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Has no members of its own; it ties the parameter type to the test below, which the suites Inputs
// and RealFiles both run.
class FormatCase : public ::testing::TestWithParam<Case> {};

// Each input runs on a fresh work state, as the first Format after start.
TEST_P(FormatCase, WritesTextsAndTimes) {
    TempFolder folder;
    WorkState state;
    write_file(folder / "subtitle.srt", GetParam().srt);
    // The folder holds nothing but subtitle.srt at this point, so no kept copy and no notice about
    // one can arise.
    const FormatResult result = format_command(state, folder.path());
    EXPECT_EQ(read_file(folder / "subtitle.txt"), GetParam().txt);
    EXPECT_EQ(read_file(folder / "subtitle.dat"), GetParam().dat);
    EXPECT_EQ(result.warning.text(), in_folder(GetParam().warning, folder));
    // Subtitles that were left out must not be counted, and the two tables must stay equally long,
    // because entry n of one belongs to entry n of the other.
    EXPECT_EQ(state.Text_Table.count(), result.subtitles);
    EXPECT_EQ(state.Time_Table.count(), result.subtitles);
    // The whole listing is compared, so a leftover temporary file would fail the test too.
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// The number cases turn on what surrounds a line. "1984" right after a time line is text, and so
// is "1984" after "In" when a blank line and the next subtitle follow. "5" after a blank line,
// with "6" and its time line next, is a broken entry. Some literals are split after a hex escape
// because a following "b" would otherwise be read as one more hex digit.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FormatCase,
    ::testing::Values(
        Case{"WellFormedEndingInABlankLine", kThree, kThreeTexts, kThreeTimes},
        Case{"WellFormedEndingOnItsLastText", kThree.substr(0, kThree.size() - 2), kThreeTexts, kThreeTimes},
        Case{"LineFeedsAlone",
             "1\n00:00:01,000 --> 00:00:02,000\nOne.\n\n2\n00:00:03,000 --> 00:00:04,000\nTwo,\non two "
             "lines.\n\n"
             "3\n00:00:05,000 --> 00:00:06,500\nThree.\n",
             kThreeTexts, kThreeTimes},
        Case{"CarriageReturnsAlone",
             "1\r00:00:01,000 --> 00:00:02,000\rOne.\r\r2\r00:00:03,000 --> 00:00:04,000\rTwo,\ron two "
             "lines.\r\r"
             "3\r00:00:05,000 --> 00:00:06,500\rThree.\r",
             kThreeTexts, kThreeTimes},
        Case{"ByteOrderMarkSkipped", "\xEF\xBB\xBF" + kThree, kThreeTexts, kThreeTimes},
        Case{"TextLinesTrimmedAndJoinedAcrossBlankAndCommentLines",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "  Hello  ", "", "; a note", "   world "}),
             crlf({"Hello world"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"IndexNumbersAreNotCopied",
             crlf({"5", "00:00:01,000 --> 00:00:02,000", "a", "9", "00:00:03,000 --> 00:00:04,000", "b", "2",
                   "00:00:05,000 --> 00:00:06,000", "c"}),
             crlf({"a", "b", "c"}),
             crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000",
                   "00:00:05,000 --> 00:00:06,000"})},
        Case{"ANumberRightAfterTheTimeLineIsText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "1984", "", "2", "00:00:03,000 --> 00:00:04,000",
                   "x"}),
             crlf({"1984", "x"}), crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"})},
        Case{"ANumberAmongTheTextStaysText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "In", "1984", "", "2",
                   "00:00:03,000 --> 00:00:04,000", "later"}),
             crlf({"In 1984", "later"}),
             crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"})},
        Case{"NumbersAsTextInTheFirstAMiddleAndTheLastSubtitle",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "Paris", "2012", "", "2",
                   "00:00:03,000 --> 00:00:04,000", "Chapter", "1.5", "", "3",
                   "00:00:05,000 --> 00:00:06,000", "The end", "-3", "Fin", ""}),
             crlf({"Paris 2012", "Chapter 1.5", "The end -3 Fin"}),
             crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000",
                   "00:00:05,000 --> 00:00:06,000"})},
        Case{"ALastSubtitleWhoseTextIsANumber",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", "2", "00:00:03,000 --> 00:00:04,000",
                   "1984"}),
             crlf({"a", "1984"}), crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"})},
        Case{"AnIndexLineAfterABlankBeforeAnotherIndexLineIsABrokenEntry",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", "5", "6", "00:00:03,000 --> 00:00:04,000",
                   "b"}),
             crlf({"a", "b"}), crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"}),
             kOneBroken(5)},
        Case{"TimeLinesTrimmedAndKeptWhole",
             crlf({"1", "   00:00:01,000 --> 00:00:02,000 X1:40 X2:600  ", "a"}), crlf({"a"}),
             crlf({"00:00:01,000 --> 00:00:02,000 X1:40 X2:600"})},
        Case{"AnIndexLineWithoutTimeLineIsText",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "7", "kept", "still a"}),
             crlf({"a 7 kept still a"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"LinesBeforeTheFirstSubtitleBelongToNothing",
             crlf({"Title", "by someone", "1", "00:00:01,000 --> 00:00:02,000", "a"}), crlf({"a"}),
             crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"InputEndingOnAnIndexLineKeepsThePendingTextAndTellsTheCutOffEntry",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "", "2", ""}), crlf({"a"}),
             crlf({"00:00:01,000 --> 00:00:02,000"}), kOneBroken(5)},
        Case{
            "SubtitlesWithoutTextLeftOutAtTheStartTheMiddleAndTheEnd",
            crlf(
                {"1", "00:00:01,000 --> 00:00:02,000", "", "2", "00:00:03,000 --> 00:00:04,000", "b", "", "3",
                 "00:00:05,000 --> 00:00:06,000", "; no text", "4", "00:00:07,000 --> 00:00:08,000", "d", "5",
                 "00:00:09,000 --> 00:00:10,000", ""}),
            crlf({"b", "d"}), crlf({"00:00:03,000 --> 00:00:04,000", "00:00:07,000 --> 00:00:08,000"}),
            "3 subtitles without text were left out, the first being subtitle 1 of subtitle.srt in {folder}. "
            "Give each of them a line of text in subtitle.srt and run Format again to keep them."},
        Case{"InputEndingOnATimeLineLeavesThatSubtitleOut",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "a", "2", "00:00:03,000 --> 00:00:04,000", ";c"}),
             crlf({"a"}), crlf({"00:00:01,000 --> 00:00:02,000"}),
             "1 subtitle without text was left out, the first being subtitle 2 of subtitle.srt in {folder}. "
             "Give each of them a line of text in subtitle.srt and run Format again to keep them."},
        Case{"LinesOfTabsAreBlankAndTabsAtTheEndsAreTrimmed",
             crlf({"\t1\t", "\t00:00:01,000 --> 00:00:02,000 \t", "\t\t", "\ta\tb ", "\t \t", "2",
                   "00:00:03,000 --> 00:00:04,000", "c"}),
             crlf({"a\tb", "c"}), crlf({"00:00:01,000 --> 00:00:02,000", "00:00:03,000 --> 00:00:04,000"})},
        Case{"EightBitTextPassesThrough",
             crlf({"1", "00:00:01,000 --> 00:00:02,000", "Caf\xE9 cr\xE8me", "\xC3\xA9t\xC3\xA9"}),
             crlf({"Caf\xE9 cr\xE8me \xC3\xA9t\xC3\xA9"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"Utf16LittleEndian",
             utf16(u"\uFEFF1\r\n00:00:01,000 --> 00:00:02,000\r\nCaf\u00E9 \U0001F600\r\n", false),
             crlf({"Caf\xC3\xA9 \xF0\x9F\x98\x80"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"Utf16BigEndianWithABadUnit",
             utf16(u"\uFEFF1\n00:00:01,000 --> 00:00:02,000\na\xD800"
                   u"b\n",
                   true),
             crlf({"a\xEF\xBF\xBD"
                   "b"}),
             crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"Utf32LittleEndian",
             utf32(U"\uFEFF1\r\n00:00:01,000 --> 00:00:02,000\r\n\U0001F600 \u20AC\r\n", false),
             crlf({"\xF0\x9F\x98\x80 \xE2\x82\xAC"}), crlf({"00:00:01,000 --> 00:00:02,000"})},
        Case{"Utf32BigEndianWithABadUnit",
             utf32(U"\uFEFF1\n00:00:01,000 --> 00:00:02,000\nx", true) + std::string("\0\x11\0\0", 4),
             crlf({"x\xEF\xBF\xBD"}), crlf({"00:00:01,000 --> 00:00:02,000"})}),
    testing::CaseName());

const std::string kT1 = "00:00:01,000 --> 00:00:02,000";
const std::string kT2 = "00:00:03,000 --> 00:00:04,000";
const std::string kT3 = "00:00:05,000 --> 00:00:06,000";

// Files as people have them: numbers lost, arrows written otherwise, time
// lines lost or half written. A full time line starts a subtitle; an entry
// whose number is followed by no time line is left out, never glued on.
INSTANTIATE_TEST_SUITE_P(
    RealFiles, FormatCase,
    ::testing::Values(
        Case{"MissingNumberAtTheStart", crlf({kT1, "One.", "", "2", kT2, "Two."}), crlf({"One.", "Two."}),
             crlf({kT1, kT2})},
        Case{"MissingNumberInTheMiddle", crlf({"1", kT1, "One.", "", kT2, "Two.", "", "3", kT3, "Three."}),
             crlf({"One.", "Two.", "Three."}), crlf({kT1, kT2, kT3})},
        Case{"MissingNumberAtTheEndAndNoBlankBefore", crlf({"1", kT1, "One.", kT2, "Two."}),
             crlf({"One.", "Two."}), crlf({kT1, kT2})},
        Case{"ArrowsWithoutBlanksOrWithOneHyphenKeptAsWritten",
             crlf({"1", "0:00:01-->0:00:02", "a", "", "2", "0:00:03->0:00:04", "b", "", "3",
                   "00:07:02,636 - > 00:07:04,792", "c", "", "00:07:05,000 -- > 00:07:06,000 X1:5", "d"}),
             crlf({"a", "b", "c", "d"}),
             crlf({"0:00:01-->0:00:02", "0:00:03->0:00:04", "00:07:02,636 - > 00:07:04,792",
                   "00:07:05,000 -- > 00:07:06,000 X1:5"})},
        Case{"MinutesAndSecondsTimesWithoutNumbers",
             crlf({"00:11.000 --> 00:13.000", "a", "", "00:14.000 --> 00:15.5", "b"}), crlf({"a", "b"}),
             crlf({"00:11.000 --> 00:13.000", "00:14.000 --> 00:15.5"})},
        Case{"AnEntryWithoutATimeLine",
             crlf({"1", kT1, "This is the first subtitle.", "", "2", "This is the second subtitle.", "", "3",
                   kT3, "Three."}),
             crlf({"This is the first subtitle.", "Three."}), crlf({kT1, kT3}), kOneBroken(5)},
        Case{"AStartOnlyTimeLine",
             crlf({"1", kT1, "One.", "", "2", "00:00:03,000 -->", "Two.", "", "3", kT3, "c"}),
             crlf({"One.", "c"}), crlf({kT1, kT3}), kOneBroken(5)},
        Case{"AnEndOnlyTimeLine",
             crlf({"1", kT1, "One.", "", "2", "--> 00:00:04,000", "Two.", "", "3", kT3, "c"}),
             crlf({"One.", "c"}), crlf({kT1, kT3}), kOneBroken(5)},
        Case{"ATimeLineWithAFieldBeyond59AndAnotherArrow",
             crlf({"1", kT1, "One.", "", "2", "00:00:03,000 -> 00:00:60,000", "Two.", "", "3", kT3, "c"}),
             crlf({"One.", "c"}), crlf({kT1, kT3}), kOneBroken(5)},
        Case{"ATimeLineWithAFieldBeyond59AfterItsNumberIsKeptAsWritten",
             crlf({"1", kT1, "One.", "", "2", "00:00:03,000 --> 00:00:60,000", "Two."}),
             crlf({"One.", "Two."}), crlf({kT1, "00:00:03,000 --> 00:00:60,000"})},
        Case{"ABrokenEntryAtTheStart", crlf({"1", "One.", "", "2", kT2, "Two."}), crlf({"Two."}), crlf({kT2}),
             kOneBroken(1)},
        Case{"ABrokenEntryEndsAtTheNextBlankLine",
             crlf({"1", kT1, "One.", "", "2", "Two,", "", "after a blank.", "", "3", kT3, "c"}),
             crlf({"One. after a blank.", "c"}), crlf({kT1, kT3}), kOneBroken(5)},
        Case{"ANumberAloneBetweenBlankLinesLosesOnlyItself",
             crlf({"1", kT1, "In", "", "2012", "", "it rained.", "", "2", kT3, "c"}),
             crlf({"In it rained.", "c"}), crlf({kT1, kT3}), kOneBroken(5)},
        Case{"ABrokenEntryEndsAtTheNextSubtitleWithoutABlank",
             crlf({"1", kT1, "One.", "", "2", "Two.", "3", kT3, "c"}), crlf({"One.", "c"}), crlf({kT1, kT3}),
             kOneBroken(5)},
        Case{"ACutOffIndexAfterTextWithoutABlank", crlf({"1", kT1, "One.", "2"}), crlf({"One."}), crlf({kT1}),
             kOneBroken(4)},
        Case{"TwoBrokenEntries",
             crlf({"1", kT1, "One.", "", "2", "Two.", "", "3", "00:00:05,000", "Three.", "", "4", kT3, "d"}),
             crlf({"One.", "d"}), crlf({kT1, kT3}),
             "2 entries without a time line were left out, the first beginning at line 5 of subtitle.srt in "
             "{folder}. Give each of them a time line such as \"00:00:01,000 --> 00:00:04,000\" after its "
             "number and run Format again to keep them."},
        Case{
            "ASubtitleWithoutTextAndABrokenEntry", crlf({"1", kT1, "", "2", "Two.", "", "3", kT3, "c"}),
            crlf({"c"}), crlf({kT3}),
            "1 subtitle without text was left out, the first being subtitle 1 of subtitle.srt in {folder}. "
            "Give each of them a line of text in subtitle.srt and run Format again to keep them. 1 entry "
            "without a time line was left out, beginning at line 4 of subtitle.srt. Give it a time line such "
            "as \"00:00:01,000 --> 00:00:04,000\" after its number and run Format again to keep it."}),
    testing::CaseName());

// A run that finds no subtitle to write fails: the earlier outputs and the
// tables stay as they were.
struct NoSubtitleCase {
    const char* name;
    // Written over the good input of a first run, whose outputs must then survive.
    std::string srt;
    std::string message;  // "{folder}" standing for the working folder
};
// Without this googletest would print the raw bytes of the struct when a case fails.
void PrintTo(const NoSubtitleCase& c, std::ostream* out) {
    *out << c.name;
}

// A fixture of its own is needed because googletest ties each one to a single parameter type.
class FormatNoSubtitle : public ::testing::TestWithParam<NoSubtitleCase> {};

TEST_P(FormatNoSubtitle, FailsAndLeavesTheOutputsAndTablesAsTheyWere) {
    TempFolder folder;
    WorkState state;
    // A good run first, so that there are filled tables and outputs that a failing run could
    // damage.
    run_format(state, folder, kThree);
    // Taken after the good run and before the failing one, so it holds three subtitles; a run that
    // cleared the tables before failing would show up against it.
    const WorkState before = state;
    write_file(folder / "subtitle.srt", GetParam().srt);
    try {
        format_command(state, folder.path());
        // Reached only when nothing was thrown. It returns from the test at once, so the checks
        // below do not run on a Format that wrongly succeeded.
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        // The whole message is compared, so its wording is fixed here, including the hint for
        // input with NUL bytes.
        EXPECT_EQ(failure.what(), in_folder(GetParam().message, folder));
    }
    EXPECT_EQ(read_file(folder / "subtitle.txt"), kThreeTexts);
    EXPECT_EQ(read_file(folder / "subtitle.dat"), kThreeTimes);
    EXPECT_EQ(state.Text_Table, before.Text_Table);
    EXPECT_EQ(state.Time_Table, before.Time_Table);
    // No subtitle.txt~ may appear either: a run that replaces nothing keeps no copy.
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// In OnlyBrokenEntries "=>" is no arrow and "00:00:03,000 -->" has no end, so neither number gets
// a time line and the plain message is due. OnlySubtitlesWithoutText does have time lines, so its
// message counts them instead. In the last case each ASCII character is followed by a zero byte
// ("1" is 31 00), so without a mark no line is recognised and the hint is added.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FormatNoSubtitle,
    ::testing::Values(
        NoSubtitleCase{"NoSubtitleAtAll", crlf({"just", "text", "", "; and a comment"}), kNoSubtitle},
        NoSubtitleCase{"Empty", "", kNoSubtitle},
        NoSubtitleCase{"OnlyBrokenEntries",
                       crlf({"1", "00:00:01,000 => 00:00:02,000", "a", "", "2", "00:00:03,000 -->", "b"}),
                       kNoSubtitle},
        NoSubtitleCase{
            "OnlySubtitlesWithoutText",
            crlf({"1", "00:00:01,000 --> 00:00:02,000", "", "2", "00:00:03,000 --> 00:00:04,000"}),
            "No subtitle with text was found in subtitle.srt in {folder}: 2 subtitles without text were "
            "left out, the first being subtitle 1 of subtitle.srt. " +
                kWhatASubtitleIs},
        NoSubtitleCase{"Utf16WithoutAMarkHasNulBytes",
                       utf16(u"1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n", false),
                       kNoSubtitle + kNulHint}),
    testing::CaseName());

TEST(Format, FillsBothTablesOneElementPerSubtitle) {
    TempFolder folder;
    WorkState state;
    // The second subtitle follows the first without a blank line, and its short time line "0:1 -->
    // 2" still counts because it comes after a number.
    const std::string srt =
        crlf({"1", "00:00:01,000 --> 00:00:02,000 X1:40 X2:600", "a b", "2", "0:1 --> 2", "c"});
    write_file(folder / "subtitle.srt", srt);
    EXPECT_EQ(format_command(state, folder.path()).subtitles, 2u);
    // Time entries are 29 characters wide, the length of "00:00:01,000 --> 00:00:02,000". The
    // coordinates after that are cut from the table, and "0:1 --> 2", at 9 characters, is filled
    // up with 20 blanks.
    EXPECT_EQ(entries_of(state.Time_Table),
              (std::vector<std::string>{"00:00:01,000 --> 00:00:02,000", "0:1 --> 2                    "}));
    EXPECT_EQ(entries_of(state.Text_Table), (std::vector<std::string>{"a b", "c"}));
}

TEST(Format, EveryRunStartsCleanWithoutAReset) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    // The second subtitle ends on its time line and is left out, so one subtitle must remain. Had
    // the run added to the three from before, the tables would hold four.
    const auto second = run_format(state, folder,
                                   crlf({"1", "00:00:09,000 --> 00:00:10,000", "Other", "", "2",
                                         "00:00:11,000 --> 00:00:12,000"}));
    EXPECT_EQ(second.txt, crlf({"Other"}));
    EXPECT_EQ(second.dat, crlf({"00:00:09,000 --> 00:00:10,000"}));
    // The tables must match the files of the second run, with nothing of the first run behind the
    // new entry.
    EXPECT_EQ(entries_of(state.Text_Table), std::vector<std::string>{"Other"});
    EXPECT_EQ(entries_of(state.Time_Table), std::vector<std::string>{"00:00:09,000 --> 00:00:10,000"});
}

TEST(Format, AfterAResetASecondRunGivesWhatTheFirstGave) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    // A copy, so that it outlives the reset and can be compared with what the second run fills in.
    const auto tables = state.Text_Table;
    reset_work_state(state);
    // The same state object is used again on purpose: the run has to work from whatever the reset
    // leaves.
    const auto second = run_format(state, folder, kThree);
    EXPECT_EQ(second.txt, kThreeTexts);
    EXPECT_EQ(state.Text_Table, tables);
    EXPECT_EQ(state.Time_Table.count(), 3u);
}

TEST(Format, AnEmptyInputAfterAResetFailsAndKeepsTheTables) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    reset_work_state(state);
    // Taken after the reset, so the failing run is measured against the reset state and not
    // against the three subtitles of the first run.
    const WorkState before = state;
    // run_format has already emptied subtitle.srt when the Failure comes, but subtitle.txt must
    // still hold the texts of the first run.
    EXPECT_THROW(run_format(state, folder, ""), Failure);
    EXPECT_EQ(read_file(folder / "subtitle.txt"), kThreeTexts);
    EXPECT_EQ(state.Text_Table, before.Text_Table);
    EXPECT_EQ(state.Time_Table, before.Time_Table);
}

TEST(Format, AMissingInputFailsAndTouchesNothing) {
    TempFolder folder;
    // There is no subtitle.srt, only an earlier output that the failing run could have replaced.
    write_file(folder / "subtitle.txt", "old text\r\n");
    WorkState state;
    try {
        format_command(state, folder.path());
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        // Only the beginning of the message is checked, through rfind at position 0; more text may
        // follow "no such file.".
        EXPECT_EQ(std::string(failure.what())
                      .rfind("Cannot open subtitle.srt in " + folder.path().string() + ": no such file.", 0),
                  0u)
            << failure.what();
    }
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "old text\r\n");
    // Neither a subtitle.dat nor a kept copy of the old text may have been made.
    EXPECT_EQ(list_folder(folder.path()), "subtitle.txt\n");
}

TEST(Format, AnOutputThatCannotBeWrittenLeavesTheFilesAndTheStateAsTheyWere) {
    TempFolder folder;
    write_file(folder / "subtitle.srt", kThree);
    write_file(folder / "subtitle.txt", "old text\r\n");
    // A folder with the name of the output makes it impossible to put a file there, so the run
    // fails at writing although its input is good.
    std::filesystem::create_directory(folder / "subtitle.dat");
    WorkState state;
    // Values that a run on kThree would not produce, so any change to the state shows. Each table
    // gets one entry, which keeps them equally long.
    state.Scale_Text = "1.5";
    state.Time_Table.add("");
    state.Text_Table.add("earlier");
    const WorkState before = state;
    try {
        format_command(state, folder.path());
        FAIL() << "expected a failure";
    } catch (const Failure& failure) {
        // Uses find, not a comparison of the whole text, so the message may go on with the reason
        // the system gives.
        EXPECT_NE(std::string(failure.what()).find("Cannot write subtitle.dat in " + folder.path().string()),
                  std::string::npos)
            << failure.what();
    }
    EXPECT_EQ(state.Scale_Text, before.Scale_Text);
    EXPECT_EQ(state.Text_Table, before.Text_Table);
    EXPECT_EQ(state.Time_Table, before.Time_Table);
    // subtitle.txt could have been written by itself, but the two outputs are replaced together or
    // not at all.
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "old text\r\n");
    // The subtitle.dat listed here is the folder made above. The old text differs from what Format
    // would write, so the missing subtitle.txt~ shows that the failed run left no copy either.
    EXPECT_EQ(list_folder(folder.path()), "subtitle.dat\nsubtitle.srt\nsubtitle.txt\n");
}

// Emptied tables lend Format the memory they hold: the new subtitles lie
// where the old ones did. A run that fails leaves them empty, as they were.
TEST(Format, FillsEmptiedTablesInTheirOwnMemory) {
    TempFolder folder;
    WorkState state;
    run_format(state, folder, kThree);
    // Entries count from 1. The addresses are kept only to be compared later; nothing is read
    // through them once the tables are cleared.
    const char* first_time = state.Time_Table.entry(1).data();
    const char* first_text = state.Text_Table.entry(1).data();
    state.Time_Table.clear();
    state.Text_Table.clear();
    // One subtitle needs less room than the three before it, so the memory already held is enough
    // and no growth can move the entries.
    run_format(state, folder, crlf({"1", "00:00:07,000 --> 00:00:08,000", "Seven.", ""}));
    EXPECT_EQ(entries_of(state.Text_Table), std::vector<std::string>{"Seven."});
    EXPECT_EQ(entries_of(state.Time_Table), std::vector<std::string>{"00:00:07,000 --> 00:00:08,000"});
    // For const char* EXPECT_EQ compares the addresses, not the characters, and that is the point
    // here: the new entry must lie where the old one did.
    EXPECT_EQ(state.Time_Table.entry(1).data(), first_time);
    EXPECT_EQ(state.Text_Table.entry(1).data(), first_text);

    // Now the failing case: the run may have used the memory of the emptied tables, yet it must
    // hand them back with no entries.
    state.Time_Table.clear();
    state.Text_Table.clear();
    EXPECT_THROW(run_format(state, folder, "just text\r\n"), Failure);
    EXPECT_TRUE(state.Time_Table.empty());
    EXPECT_TRUE(state.Text_Table.empty());
    // The file still holds the text of the last run that succeeded.
    EXPECT_EQ(read_file(folder / "subtitle.txt"), "Seven.\r\n");
}

}  // namespace
}  // namespace cuewright
