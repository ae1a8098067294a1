/*
 * Checks the linear re-timing of subtitle time lines: four sync texts give a scale and an offset,
 * and each time on a line becomes time * scale + offset. Calc_Sync turns the texts into a textual
 * map or throws Failure, retiming_map makes that map usable, and Sync_Line applies it to one line
 * and reports the result with the number of clamped times. Tables of worked cases cover accepted
 * and refused input, and seeded random lines compare Sync_Line with the fixed-position conversion
 * and with sync_usual_time_line. Texts stand in the order real start, file start, real end, file
 * end throughout.
 */
#include "core/time/retiming.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/messages/failure.h"
#include "core/text/numbers.h"
#include "core/time/timecode.h"
#include "test_support.h"

namespace cuewright {
namespace {

using SyncBoxes = SyncTexts;

// These texts have to give the identity map, scale 1 and offset 0; the tests that expect a line to
// come back with its times unchanged rest on that.
const SyncBoxes kStartValues = start_sync_texts();
// Both real times lie 2.5 s after their file times, so the map is a pure shift with scale 1.
const SyncBoxes kShift = {"00:00:02,500", "00:00:00,000", "01:00:02,500", "01:00:00,000"};
// The file runs 3593 s between its sync points (12 to 3605) where the real time runs 3590 s (10 to
// 3600), so the scale is 3590 / 3593, just below 1.
const SyncBoxes kStretch = {"00:00:10,000", "00:00:12,000", "01:00:00,000", "01:00:05,000"};
// The sync points of kStretch with start and end exchanged. Both spans change sign together, so
// their quotient, and with it the map, stays the same.
const SyncBoxes kStretchExchanged = {"01:00:00,000", "01:00:05,000", "00:00:10,000", "00:00:12,000"};
// The start points agree and the file is one second late at the end: 4238.395 s of real time
// against 4239.395 s of file time.
const SyncBoxes kStartButton = {"00:00:00,077", "00:00:00,077", "01:10:38,472", "01:10:39,472"};
// A scale well away from 1, 3754 / 3599, where rounding to seven digits shows up as a whole
// millisecond in the written times.
const SyncBoxes kCoarseScale = {"00:00:01,000", "00:00:01,000", "01:02:35,000", "01:00:00,000"};

// Re-times `line` where it lies by the map of `texts`, as a command writes
// it; a line that is not re-timed stays as it was.
SyncOutcome sync_line(const MapTexts& texts, std::string& line) {
    // The result goes to a string of its own, so the input is still whole when Sync_Line refuses
    // the line.
    std::string retimed;
    const SyncOutcome outcome = Sync_Line(line, retiming_map(texts), retimed);
    if (outcome.result == LineRetiming::Retimed) line = retimed;
    return outcome;
}

// The scale is rounded to seven digits, so no single offset meets both points exactly; the
// expected offset is the mean of the two that would. For kStretch, 10 - 12 * 0.9991651 is
// -1.9899812 and 3600 - 3605 * 0.9991651 is -1.9901855, and their mean is -1.99008335. The error
// is thus split evenly between the two ends.
TEST(CalcSync, FitsTheMapThroughBothSyncPoints) {
    struct Case {
        SyncBoxes boxes;
        std::string scale;
        std::string offset;
    };
    // Rows that spell the same four times differently have to give the same map texts, down to the
    // last digit. In the row at the 59 limit the real times are 59 and 7199 s and the file times
    // 59.5 and 7199.5 s, which gives scale 1 and offset -0.5.
    const std::vector<Case> cases = {
        {kStartValues, "1", "0"},
        {kShift, "1", "2.5"},
        {kStretch, "0.9991651", "-1.99008335000008"},
        {kStretchExchanged, "0.9991651", "-1.99008335000008"},
        {kStartButton, "0.9997641", "5.48243619959976E-05"},
        {kCoarseScale, "1.043068", "-0.043934000000263"},
        // Typed without leading zeros or milliseconds, or pasted with blanks.
        {{"0:00:10", "0:00:12", "1:00:00", "1:00:05"}, "0.9991651", "-1.99008335000008"},
        {{" 00:00:10,000", "00:00:12,000\t", "\t1:00:00.0 ", "01:00:05"}, "0.9991651", "-1.99008335000008"},
        // Minutes and seconds alone: "60:00,000" is an hour.
        {{"0:10", "00:12,000", "60:00,000", "60:05"}, "0.9991651", "-1.99008335000008"},
        // 59 is the largest minutes and seconds field.
        {{"0:00:59", "00:00:59,500", "1:59:59", "1:59:59,5"}, "1", "-0.5"},
        // Both sync points exchanged in real time and in the file.
        {{"01:00:00,000", "01:00:00,000", "00:00:00,000", "00:00:00,000"}, "1", "0"},
    };
    for (const Case& c : cases) {
        // Names the four boxes in any failure below, since all rows share the same two
        // expectations.
        SCOPED_TRACE(c.boxes.real_start + " " + c.boxes.file_start + " " + c.boxes.real_end + " " +
                     c.boxes.file_end);
        const MapTexts map = Calc_Sync(c.boxes);
        // Compared as text and not as numbers, so a change in the number of digits written fails
        // here even when the value is nearly the same.
        EXPECT_EQ(map.scale, c.scale);
        EXPECT_EQ(map.offset, c.offset);
    }
}

// The times are written in the fixed layout of 12 characters, joined by a 5-character arrow with
// its blanks, and whatever follows the end time is kept after them.
TEST(SyncLine, RetimesBothTimesAndWritesATwentyNineCharacterLine) {
    struct Case {
        SyncBoxes boxes;
        std::string line;
        std::string retimed;
    };
    // Results are rounded to a float and then to a millisecond, and both roundings count. Under
    // kStretch, 01:00:07,000 is 3607 s and maps to about 3601.99843 s; floats there lie about
    // 0.00024 s apart, the nearest is about 3601.99854, and so the text ends in 01,999 and not
    // 01,998. Under kCoarseScale, 3600 * 1.043068 - 0.043934 is about 3755.0009, hence
    // 01:02:35,001.
    const std::vector<Case> cases = {
        {kShift, "00:00:12,000 --> 00:00:14,500", "00:00:14,500 --> 00:00:17,000"},
        {kStretch, "00:00:12,000 --> 00:00:14,500", "00:00:10,000 --> 00:00:12,498"},
        {kStretch, "01:00:05,000 --> 01:00:07,000", "01:00:00,000 --> 01:00:01,999"},
        {kStretch, "00:10:00,000 --> 00:10:02,000", "00:09:57,509 --> 00:09:59,507"},
        {kStretch, "00:00:12,000 --> 00:00:14,500 X1:40 X2:600",
         "00:00:10,000 --> 00:00:12,498 X1:40 X2:600"},
        // Before 0 s there is no timecode: the time is written as 0.
        {kStretch, "00:00:00,000 --> 00:00:01,000", "00:00:00,000 --> 00:00:00,000"},
        {kStretch, "00:00:01,000 --> 00:00:05,000", "00:00:00,000 --> 00:00:03,006"},
        {kStartButton, "00:00:00,077 --> 00:00:02,000", "00:00:00,077 --> 00:00:02,000"},
        {kStartButton, "01:10:39,472 --> 01:10:41,000", "01:10:38,472 --> 01:10:40,000"},
        // The 7-digit scale meets the sync points to a millisecond.
        {kCoarseScale, "00:00:01,000 --> 00:00:03,000", "00:00:00,999 --> 00:00:03,085"},
        {kCoarseScale, "01:00:00,000 --> 01:00:02,000", "01:02:35,001 --> 01:02:37,087"},
        // From 100 hours on there is no timecode either.
        {kShift, "99:59:58,000 --> 99:59:59,000", "99:59:59,999 --> 99:59:59,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const MapTexts map = Calc_Sync(c.boxes);
        std::string line = c.line;
        // An assertion that stops the test, because sync_line leaves the line as it was on any
        // other result and the comparison below would then report a misleading difference.
        ASSERT_EQ(sync_line(map, line).result, LineRetiming::Retimed);
        EXPECT_EQ(line, c.retimed);
    }
}

// One line with the map to apply and everything expected of it. The clamp count is held beside the
// text because a written 00:00:00,000 does not tell whether the time was clamped or really was
// zero.
struct LineCase {
    const char* name;
    SyncBoxes boxes;
    std::string line;
    std::string retimed;
    // Counts times and not lines, so it runs from 0 to 2. Under kShift, a start of -3 s gives -0.5
    // s and is clamped, while an end of -2 s gives 0.5 s and is not: the count is 1.
    int clamped_times;
};

// Shown by the test runner instead of the bytes of the case.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// Carries no state of its own; it exists so that the value-parameterised test has a suite to
// attach the cases to.
class SyncLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(SyncLineCases, RetimesTheLineAndCountsTheClampedTimes) {
    const MapTexts map = Calc_Sync(GetParam().boxes);
    std::string line = GetParam().line;
    // The map text is parsed anew for each case, and the line is overwritten in place, which is
    // why it is a copy of the parameter.
    const SyncOutcome outcome = sync_line(map, line);
    ASSERT_EQ(outcome.result, LineRetiming::Retimed);
    EXPECT_EQ(line, GetParam().retimed);
    EXPECT_EQ(outcome.clamped_times, GetParam().clamped_times);
}

// Accepted spellings vary in digits, sign, fraction and arrow, but the output layout does not.
// Text after the end time is kept byte for byte, including a tab and trailing blanks. Without
// hours the minutes may pass 59: 60:01,5 is 3601.5 s, and with the shift of 2.5 s it becomes
// 01:00:04,000. The clamp starts right below zero: -2.501 + 2.5 is -0.001 s, which counts as one
// clamped time.
INSTANTIATE_TEST_SUITE_P(
    ByFields, SyncLineCases,
    ::testing::Values(
        LineCase{"NoFractionsOneDigitHours", kStartValues, "0:00:00 --> 0:00:05",
                 "00:00:00,000 --> 00:00:05,000", 0},
        LineCase{"OneDigitHourWithMilliseconds", kStartValues, "0:55:40,920 --> 0:55:44,760",
                 "00:55:40,920 --> 00:55:44,760", 0},
        LineCase{"MissingAndShortFraction", kStartValues, "00:01:39 --> 00:01:41,04",
                 "00:01:39,000 --> 00:01:41,040", 0},
        LineCase{"OneDigitFieldsShifted", kShift, "0:0:1.5 --> 0:0:2", "00:00:04,000 --> 00:00:04,500", 0},
        LineCase{"PositionsAfterTheEnd", kStretch, "00:00:12,000 --> 00:00:14,500 X1:100 X2:600 Y1:50 Y2:80",
                 "00:00:10,000 --> 00:00:12,498 X1:100 X2:600 Y1:50 Y2:80", 0},
        LineCase{"NoteAfterATab", kShift, "0:00:12 --> 0:00:14,5\t{note}  ",
                 "00:00:14,500 --> 00:00:17,000\t{note}  ", 0},
        LineCase{"BlanksAroundTheArrow", kShift, "00:00:12,000 \t-->  00:00:14,500",
                 "00:00:14,500 --> 00:00:17,000", 0},
        LineCase{"TwoSpacesBeforeTheArrow", kStartValues, "00:00:01,000  --> 00:00:02,000",
                 "00:00:01,000 --> 00:00:02,000", 0},
        LineCase{"ManyHourDigits", kStartValues, "0001:00:00 --> 01:00:00,5", "01:00:00,000 --> 01:00:00,500",
                 0},
        LineCase{"NegativeTimesAreClamped", kShift, "-00:00:03,000 --> -0:00:02",
                 "00:00:00,000 --> 00:00:00,500", 1},
        LineCase{"BeforeZeroBothClamped", kStretch, "0:00:00 --> 0:00:01 X1:5",
                 "00:00:00,000 --> 00:00:00,000 X1:5", 2},
        LineCase{"FromHundredHoursClamped", kShift, "99:59:58 --> 100:00:00", "99:59:59,999 --> 99:59:59,999",
                 2},
        LineCase{"JustBelowZeroIsClampedToo", kShift, "-0:00:02,501 --> 0:00:00",
                 "00:00:00,000 --> 00:00:02,500", 1},
        LineCase{"MinutesAndSeconds", kStartValues, "00:11.000 --> 00:13.000",
                 "00:00:11,000 --> 00:00:13,000", 0},
        LineCase{"MinutesAndSecondsShifted", kShift, "59:58 --> 60:01,5", "01:00:00,500 --> 01:00:04,000", 0},
        LineCase{"NoBlanksAroundTheArrow", kShift, "00:00:12,000-->00:00:14,500",
                 "00:00:14,500 --> 00:00:17,000", 0},
        LineCase{"OneHyphen", kShift, "00:00:12,000 -> 00:00:14,500 X1:4",
                 "00:00:14,500 --> 00:00:17,000 X1:4", 0},
        LineCase{"BlankBeforeTheGreaterThan", kShift, "00:00:12,000 - > 00:00:14,500",
                 "00:00:14,500 --> 00:00:17,000", 0},
        LineCase{"TwoHyphensAndABlank", kShift, "00:00:12,000 -- >00:00:14,500",
                 "00:00:14,500 --> 00:00:17,000", 0},
        LineCase{"ThreeSecondDigits", kStartValues, "00:00:013,567 --> 00:00:014,000",
                 "00:00:13,567 --> 00:00:14,000", 0}),
    testing::CaseName());

// A line whose start or end is not a time is never read at guessed
// positions: it is left for the caller to copy as it is.
TEST(SyncLine, LeavesALineWhoseSidesAreNotBothTimes) {
    const MapTexts map = Calc_Sync(kStretch);
    // Each text breaks one rule of a time line: a stray character in or beside the arrow, no blank
    // between the end time and the text after it, a decimal comma without digits, a side left
    // empty, a field above 59, or an exponent. One good side is not enough, since a line with just
    // one time moved would be wrong.
    for (const std::string line :
         {"00:00:12.000-->>>00:00:14.500", "00:00:12,000 --> 00:00:14,500X1:40",
          "00:00:12,000 at --> 00:00:14,500 X1:40", "1:00:00,000 --> x 1:00:00,000", "1:2:3 --> 0:00:06,",
          "00:00:00,000 -->", "--> 00:00:01,000", "00:00:01,000 --> 00:00:60,000", "00:60:00 --> 00:61:00",
          "a: --> b", "00:00:1E+39 --> 00:00:02,000"}) {
        std::string retimed = "untouched";
        // The output string is checked as well as the result: a refused line must not leave a
        // half-written text in it.
        EXPECT_EQ(Sync_Line(line, retiming_map(map), retimed).result, LineRetiming::NotTimes) << line;
        EXPECT_EQ(retimed, "untouched") << line;
    }
}

// -0 is written as 00:00:00,000 without being a clamp.
TEST(SyncLine, CountsNoClampForMinusZero) {
    std::string line = "-0:00:00 --> 00:00:01";
    // The offset has to be -0 as well. In floating point -0 + 0 is +0, so with a plain zero offset
    // the sum would lose its sign and the case would no longer reach the writer as minus zero.
    const SyncOutcome outcome = sync_line({"1", "-0"}, line);
    ASSERT_EQ(outcome.result, LineRetiming::Retimed);
    EXPECT_EQ(line, "00:00:00,000 --> 00:00:01,000");
    EXPECT_EQ(outcome.clamped_times, 0);
}

// For a line in the fixed layout, reading by the fields changes nothing:
// the result is the one of the fixed positions, for any map.
TEST(SyncLine, RetimesLinesInTheFixedLayoutAsTheFixedPositionsDo) {
    // A fixed seed gives the same sequence on every run and platform, so a failing line can be
    // reproduced. The draws are reduced with % because the standard leaves the output of its
    // distribution classes to each library.
    std::mt19937 random(29);
    // The last two maps have scales near 0.505 and of exactly 1.98. With 1.98, times from about
    // 50:30:18 on pass 100 hours, so the comparison covers clamped times too.
    const std::vector<SyncBoxes> maps = {kStartValues,
                                         kShift,
                                         kStretch,
                                         kStartButton,
                                         kCoarseScale,
                                         {"00:00:01,000", "00:00:01,000", "50:00:00,000", "99:00:00,000"},
                                         {"00:00:00,000", "00:00:00,000", "99:00:00,000", "50:00:00,000"}};
    // Any two digits of hours, minutes and seconds below 60, "," or ".", three
    // fraction digits.
    auto random_timecode = [&] {
        // One draw supplies hours, minutes, seconds and, through its top bit, the decimal sign;
        // the milliseconds take a second draw. The cast makes the value match %u, as the
        // generator's result type may be wider than unsigned.
        const auto draw = static_cast<unsigned>(random());
        char text[16];
        std::snprintf(text, sizeof text, "%02u:%02u:%02u%c%03u", draw % 100, draw / 100 % 60,
                      draw / 10'000 % 60, (draw & 1u << 31) ? '.' : ',',
                      static_cast<unsigned>(random() % 1000));
        return std::string(text);
    };
    for (const SyncBoxes& map : maps) {
        const MapTexts texts = Calc_Sync(map);
        // Read back from the map's texts, not worked out again from the sync times, because the
        // rounded scale and offset are what Sync_Line applies. The unrounded quotient would differ
        // in the last digits.
        const double scale = leading_number(texts.scale);
        const double offset = leading_number(texts.offset);
        for (int i = 0; i < 20'000; ++i) {
            const std::string start = random_timecode();
            const std::string end = random_timecode();
            std::string line = start;
            line.append(" --> ").append(end);
            ASSERT_EQ(sync_line(texts, line).result, LineRetiming::Retimed);
            // The reference calculation. The time is read as a float, multiplied and shifted in
            // double, and narrowed to float once at the end; narrowing earlier would round twice
            // and could move a result by a millisecond.
            const auto fixed = [&](const std::string& timecode) {
                return Conv_hhmmss(
                    static_cast<float>(static_cast<double>(Conv_Single(timecode)) * scale + offset));
            };
            ASSERT_EQ(line, fixed(start) + " --> " + fixed(end)) << start << " --> " << end;
        }
    }
}

// From 8192 to 16384 s neighbouring floats lie about 0.00098 s apart, less than a millisecond, so
// each millisecond keeps a float of its own. Above that the gap is about 0.00195 s and a round
// trip could no longer keep every time.
TEST(SyncLine, LeavesLinesBelow2To14SecondsAsTheyAreUnderTheStartValues) {
    // 16384 s is 04:33:04. As a count of milliseconds it is below 2^24, so the conversions of ms
    // to float below are exact and the division is the first rounding.
    constexpr int kLimitMs = 16384 * 1000;
    const MapTexts map = Calc_Sync(kStartValues);
    // The step shares no factor with 1000, so the millisecond part keeps changing instead of
    // repeating a few endings. It makes 2069 lines, with the start rising from zero while the end
    // falls from 04:33:03,999.
    for (int ms = 0; ms < kLimitMs; ms += 7919) {
        const std::string line = Conv_hhmmss(static_cast<float>(ms) / 1000.0f) + " --> " +
                                 Conv_hhmmss(static_cast<float>(kLimitMs - 1 - ms) / 1000.0f);
        std::string retimed = line;
        ASSERT_EQ(sync_line(map, retimed).result, LineRetiming::Retimed);
        ASSERT_EQ(retimed, line);
    }
}

// The common tail of the messages for an empty box and for a text that is not a time. It is
// matched in full, so a change of wording has to be made here too.
const std::string kNotATime =
    ". Write a time as hours:minutes:seconds or minutes:seconds, with up to three decimals after \",\" "
    "or \".\", for "
    "example 00:01:02,500 or 0:01:02.5.";
// Hours enough to go beyond the float range, to take a float to about
// 3e38 s, and to about -3e38 s.
const std::string kHugeHours = "1" + std::string(39, '0') + ":00:00";
// 8.3e34 hours are about 2.99e38 s, below the largest float of about 3.4e38, so the time can be
// read on its own. The span from the negative to the positive one is about 6e38 s and overflows,
// which is what the cases of times too far apart need. The negative text is built from this one
// and must stay defined after it.
const std::string kLargeHours = "83" + std::string(33, '0') + ":00:00";
const std::string kLargeNegativeHours = "-" + kLargeHours;
const std::string kOrder = "The two sync points are in a different order in real time than in the file: ";
const std::string kOrderAdvice = ". Type each real time beside the file time it belongs to.";

// Four sync texts that Calc_Sync must refuse, with the complete message expected, quoted box text
// included.
struct FailureCase {
    const char* name;
    SyncBoxes boxes;
    std::string message;
};

// Must stay in the namespace of FailureCase, because the test library finds it by
// argument-dependent lookup and would print raw bytes otherwise.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class CalcSyncFailure : public ::testing::TestWithParam<FailureCase> {};

// Calc_Sync hands back its map by value, so when it throws the assignment never takes place and
// the old map remains. An exception of another type is not caught here and fails the test through
// the runner.
TEST_P(CalcSyncFailure, SaysWhatFailedAndLeavesTheMapAsItWas) {
    MapTexts map = {"1", "0"};
    try {
        map = Calc_Sync(GetParam().boxes);
        // Reached when nothing was thrown; without it, boxes that are wrongly accepted could pass
        // if they happened to give scale 1 and offset 0.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        // The expected message is a std::string, so the characters are compared and not two
        // pointers.
        EXPECT_EQ(failure.what(), GetParam().message);
    }
    EXPECT_EQ(map.scale, "1");
    EXPECT_EQ(map.offset, "0");
}

// The first bad box in the order Start Real, Start File, End Real, End File is named, and it is
// quoted with its blanks. Long texts are cut after 60 characters, not bytes: 59 letters and one
// two-byte character are kept whole, and dots replace the rest. "bcd" is a separate literal
// because its letters are hex digits and would be taken into the escape before them.
INSTANTIATE_TEST_SUITE_P(
    NotATime, CalcSyncFailure,
    ::testing::Values(FailureCase{"SecondsAloneInStartReal",
                                  {"8.3", "00:00:12,000", "01:00:00,000", "01:00:05,000"},
                                  "Start Real is not a time: \"8.3\"" + kNotATime},
                      FailureCase{"HoursAloneInEndReal",
                                  {"00:00:10,000", "00:00:12,000", "60", "01:00:05,000"},
                                  "End Real is not a time: \"60\"" + kNotATime},
                      FailureCase{"WordsInEndFile",
                                  {"00:00:10,000", "00:00:12,000", "01:00:00,000", "one hour"},
                                  "End File is not a time: \"one hour\"" + kNotATime},
                      FailureCase{"TheBoxIsQuotedAsTyped",
                                  {"00:00:10,000", " 00:00:12;000 ", "01:00:00,000", "01:00:05,000"},
                                  "Start File is not a time: \" 00:00:12;000 \"" + kNotATime},
                      FailureCase{"FirstOfSeveralIsNamed",
                                  {"00:00:10,000", "12", "1h", "01:00:05,000 x"},
                                  "Start File is not a time: \"12\"" + kNotATime},
                      FailureCase{"NotATimeComesBeforeOutOfRange",
                                  {"00:00:10,000", "00:00:12,000", "x", kHugeHours},
                                  "End Real is not a time: \"x\"" + kNotATime},
                      FailureCase{"AHugeTextIsCutTo60Characters",
                                  {"00:00:10,000", "00:00:12,000", "01:00:00,000",
                                   std::string(59, 'a') + "\xC3\xA9" + "bcd"},
                                  "End File is not a time: \"" + std::string(59, 'a') + "\xC3\xA9...\"" +
                                      kNotATime},
                      FailureCase{"SixtyCharactersAreShownWhole",
                                  {std::string(60, '0'), "00:00:12,000", "01:00:00,000", "01:00:05,000"},
                                  "Start Real is not a time: \"" + std::string(60, '0') + "\"" + kNotATime},
                      FailureCase{"ExponentInStartReal",
                                  {"00:00:1E+39", "00:00:05,000", "01:00:00,000", "01:00:05,000"},
                                  "Start Real is not a time: \"00:00:1E+39\"" + kNotATime},
                      FailureCase{"ExponentInStartFile",
                                  {"00:00:00,000", "00:00:-1E+39", "01:00:00,000", "01:00:05,000"},
                                  "Start File is not a time: \"00:00:-1E+39\"" + kNotATime},
                      FailureCase{"ExponentInEndFile",
                                  {"00:00:00,000", "00:00:05,000", "01:00:00,000", "00:00:9e99"},
                                  "End File is not a time: \"00:00:9e99\"" + kNotATime}),
    testing::CaseName());

// Blanks alone count as empty, and a field above 59 gets its own explanation. In 60:60,000 the 60
// minutes are allowed, as no hours stand before them, but the 60 seconds are not. Box order
// decides between kinds of failure: in the last case Start File has 60 seconds and End Real is
// empty, and the message is about Start File.
INSTANTIATE_TEST_SUITE_P(
    EmptyOrFieldBeyond59, CalcSyncFailure,
    ::testing::Values(
        FailureCase{"EmptyStartFile",
                    {"00:00:10,000", "", "01:00:00,000", "01:00:05,000"},
                    "Start File is empty" + kNotATime},
        FailureCase{"BlanksOnlyInStartReal",
                    {" \t ", "00:00:12,000", "01:00:00,000", "01:00:05,000"},
                    "Start Real is empty" + kNotATime},
        FailureCase{"SecondsBeyond59InStartReal",
                    {"0:00:99", "00:00:12,000", "01:00:00,000", "01:00:05,000"},
                    "Start Real is not a time: \"0:00:99\", its seconds are more than 59" + kNotATime},
        FailureCase{"MinutesBeyond59InEndReal",
                    {"00:00:10,000", "00:00:12,000", "00:61:00", "01:00:05,000"},
                    "End Real is not a time: \"00:61:00\", its minutes are more than 59" + kNotATime},
        FailureCase{"SixtySecondsWithAFractionInEndFile",
                    {"00:00:10,000", "00:00:12,000", "01:00:00,000", " -01:00:60,5 "},
                    "End File is not a time: \" -01:00:60,5 \", its seconds are more than 59" + kNotATime},
        FailureCase{"SixtyMinutesInStartFile",
                    {"00:00:10,000", "0:60:12", "01:00:00,000", "01:00:05,000"},
                    "Start File is not a time: \"0:60:12\", its minutes are more than 59" + kNotATime},
        FailureCase{"SecondsBeyond59WithoutHoursInEndReal",
                    {"00:00:10,000", "00:00:12,000", "60:60,000", "01:00:05,000"},
                    "End Real is not a time: \"60:60,000\", its seconds are more than 59" + kNotATime},
        FailureCase{"EmptyComesBeforeAFieldBeyond59",
                    {"00:00:10,000", "0:00:60", "", "01:00:05,000"},
                    "Start File is not a time: \"0:00:60\", its seconds are more than 59" + kNotATime}),
    testing::CaseName());

// Overflow is caught at three stages: a single time, the span between two readable times, and the
// quotient of the spans. In the last case about 2.99e38 s of real time over 0.001 s of file time
// gives a scale near 3e41, beyond a float although both spans fit.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, CalcSyncFailure,
    ::testing::Values(
        FailureCase{"StartReal",
                    {kHugeHours, "00:00:05,000", "01:00:00,000", "01:00:05,000"},
                    "Start Real is out of range: \"" + kHugeHours + "\". Check the hours of that time."},
        FailureCase{"StartFile",
                    {"00:00:00,000", "-" + kHugeHours, "01:00:00,000", "01:00:05,000"},
                    "Start File is out of range: \"-" + kHugeHours + "\". Check the hours of that time."},
        FailureCase{"EndReal",
                    {"00:00:00,000", "00:00:05,000", kHugeHours, "01:00:05,000"},
                    "End Real is out of range: \"" + kHugeHours + "\". Check the hours of that time."},
        FailureCase{"EndFile",
                    {"00:00:00,000", "00:00:05,000", "01:00:00,000", kHugeHours},
                    "End File is out of range: \"" + kHugeHours + "\". Check the hours of that time."},
        FailureCase{"RealTimesTooFarApart",
                    {kLargeNegativeHours, "00:00:00,000", kLargeHours, "00:00:01,000"},
                    "The real times of the two sync points are too far apart to re-time by; check both "
                    "real times."},
        FailureCase{"FileTimesTooFarApart",
                    {"00:00:00,000", kLargeNegativeHours, "00:00:01,000", kLargeHours},
                    "The file times of the two sync points are too far apart to re-time by; check both "
                    "file times."},
        FailureCase{"ScaleTooLarge",
                    {"0:00:00", "0:00:00", kLargeHours, "0:00:00,001"},
                    "The scale of the re-timing is too large: the file times of the two sync points are "
                    "almost equal for their real times; choose two subtitles further apart or check the "
                    "four sync times."}),
    testing::CaseName());

// A file span of zero would be the divisor of the scale, so it is refused whatever the real times
// are, even when all four are equal. Equality is judged by value: 00:00:05,000 and 0:00:05.0 are
// the same time, and both spellings are quoted only where they differ.
INSTANTIATE_TEST_SUITE_P(
    EqualFileTimes, CalcSyncFailure,
    ::testing::Values(
        FailureCase{"DifferentRealTimes",
                    {"00:00:10,000", "00:00:05,000", "01:00:00,000", "00:00:05,000"},
                    "The two sync points have the same file time (00:00:05,000); choose two different "
                    "subtitles."},
        FailureCase{"EqualRealTimes",
                    {"00:00:05,000", "00:00:05,000", "00:00:05,000", "00:00:05,000"},
                    "The two sync points have the same file time (00:00:05,000); choose two different "
                    "subtitles."},
        FailureCase{"WrittenDifferently",
                    {"00:00:10,000", "00:00:05,000", "01:00:00,000", "0:00:05.0"},
                    "The two sync points have the same file time (00:00:05,000 and 0:00:05.0); choose "
                    "two different subtitles."}),
    testing::CaseName());

// The scale must be above zero, so both spans need the same sign. With real times 3600 and 10
// against file times 12 and 3605 it would be -3590 / 3593 and play the subtitles backwards. A real
// span of zero would put every line at one moment and is refused as well, in either direction of
// the file times.
INSTANTIATE_TEST_SUITE_P(
    Order, CalcSyncFailure,
    ::testing::Values(
        FailureCase{"RealTimesSwapped",
                    {"01:00:00,000", "00:00:12,000", "00:00:10,000", "01:00:05,000"},
                    kOrder +
                        "Start File \"00:00:12,000\" comes before End File \"01:00:05,000\", but "
                        "Start Real \"01:00:00,000\" does not come before End Real \"00:00:10,000\"" +
                        kOrderAdvice},
        FailureCase{"FileTimesSwapped",
                    {"00:00:10,000", "01:00:05,000", "01:00:00,000", "00:00:12,000"},
                    kOrder +
                        "Start File \"01:00:05,000\" comes after End File \"00:00:12,000\", but "
                        "Start Real \"00:00:10,000\" does not come after End Real \"01:00:00,000\"" +
                        kOrderAdvice},
        FailureCase{"ZeroRealSpan",
                    {"0:00:10", "00:00:12,000", "00:00:10,000", "01:00:05,000"},
                    kOrder +
                        "Start File \"00:00:12,000\" comes before End File \"01:00:05,000\", but "
                        "Start Real \"0:00:10\" does not come before End Real \"00:00:10,000\"" +
                        kOrderAdvice},
        FailureCase{"ZeroRealSpanFileBackwards",
                    {"00:00:10,000", "01:00:05,000", "00:00:10,000", "00:00:12,000"},
                    kOrder +
                        "Start File \"01:00:05,000\" comes after End File \"00:00:12,000\", but "
                        "Start Real \"00:00:10,000\" does not come after End Real \"00:00:10,000\"" +
                        kOrderAdvice},
        FailureCase{"NegativeRealTimeSwapped",
                    {"00:00:01,000", "00:00:01,000", "-00:00:01,000", "00:00:02,000"},
                    kOrder +
                        "Start File \"00:00:01,000\" comes before End File \"00:00:02,000\", but "
                        "Start Real \"00:00:01,000\" does not come before End Real \"-00:00:01,000\"" +
                        kOrderAdvice}),
    testing::CaseName());

TEST(SyncLine, RefusesTimesBeyondTheFloatRangeAndLeavesTheLine) {
    struct Case {
        std::string scale;
        std::string offset;
        std::string line;
    };
    // One time out of range refuses the whole line: with scale 1E+38 the start of 1 s would still
    // fit a float, but the end of 10 s gives 1E+39. This differs from times past 100 hours, which
    // are clamped and written. A scale of 1E+400 is beyond even a double and has to end in the
    // same result.
    const std::vector<Case> cases = {
        {"1", "0", kHugeHours + " --> 00:00:02,000"},     {"1", "0", "00:00:01,000 --> " + kHugeHours},
        {"1E+38", "0", "00:00:01,000 --> 00:00:10,000"},  {"1", "-1E+39", "00:00:01,000 --> 00:00:02,000"},
        {"1E+400", "0", "00:00:00,000 --> 00:00:02,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale + " " + c.offset + " " + c.line);
        std::string retimed = "untouched";
        EXPECT_EQ(Sync_Line(c.line, retiming_map({c.scale, c.offset}), retimed).result,
                  LineRetiming::OutOfRange);
        EXPECT_EQ(retimed, "untouched");
    }
}

// The usual time line's own way gives Sync_Line's bytes and count, on lines
// drawn at random and by maps that move times past both ends of the range,
// and refuses where Sync_Line finds a time beyond the float range.
TEST(SyncUsualTimeLine, GivesSyncLinesLineAndCount) {
    std::mt19937 random(29);
    // Draws a digit from 0 up to and including the given one, so the caller sets the limit for
    // each position.
    const auto digit = [&](char highest) {
        return static_cast<char>('0' + random() % static_cast<unsigned>(highest - '0' + 1));
    };
    // The maps reach both clamps and the refusal. With 0.5 and 200000, times past 88:53:20 go
    // beyond 100 hours; with 3 and -1000, times below about 333.3 s fall under zero; an offset of
    // -1E+39 takes any time of this layout out of the float range.
    const std::vector<MapTexts> maps = {
        Calc_Sync(kStartValues), Calc_Sync(kStretch),  Calc_Sync(kStartButton),
        Calc_Sync(kCoarseScale), {"1.000001", "-7.5"}, {"0.5", "200000"},
        {"3", "-1000"},          {"1E+38", "0"},       {"1", "-1E+39"},
    };
    for (const MapTexts& texts : maps) {
        SCOPED_TRACE(texts.scale + " " + texts.offset);
        const RetimingMap map = retiming_map(texts);
        for (int i = 0; i < 20'000; ++i) {
            // A template of the largest digit allowed at each position. Replacing every digit by
            // one no larger keeps minutes and seconds within 59 and leaves the separators and the
            // arrow alone.
            std::string line = "99:59:59,999 --> 99:59:59,999";
            for (char& c : line)
                if (c >= '0' && c <= '9') c = digit(c);
            // The first line of each map is set by hand, so the two ends of the range are tried
            // whatever the generator draws.
            if (i == 0) line = "00:00:00,000 --> 99:59:59,999";
            std::string expected;
            const SyncOutcome outcome = Sync_Line(line, map, expected);
            // One character longer than a time line. The initialiser fills the rest with zeros, so
            // the array can still be read as a C string when the call leaves it untouched.
            char retimed[kTimeLineWidth + 1] = "untouched";
            // Takes a bare pointer without a length, so the line must have the full fixed width.
            // The return value is either the clamp count or kBeyondFloatRange, and the latter has
            // to be ruled out before it is used as a count.
            const int clamped = sync_usual_time_line(line.data(), map, retimed);
            if (outcome.result == LineRetiming::OutOfRange) {
                ASSERT_EQ(clamped, kBeyondFloatRange) << line;
                EXPECT_STREQ(retimed, "untouched");
                continue;
            }
            ASSERT_EQ(outcome.result, LineRetiming::Retimed) << line;
            // Built with an explicit length, so the comparison covers exactly the width of a time
            // line and does not depend on a terminator.
            ASSERT_EQ(std::string(retimed, kTimeLineWidth), expected) << line;
            ASSERT_EQ(clamped, outcome.clamped_times) << line;
        }
    }
}

}  // namespace
}  // namespace cuewright
