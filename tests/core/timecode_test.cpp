/*
 * Pins down how timecode text becomes seconds in a float, how seconds become text again, and how a
 * time line is cut at its arrow. Conv_Single is the lenient reader, which turns odd text into some
 * number, while read_timecode accepts one strict form and otherwise returns nothing. The quick
 * routines in timecode_paths must agree with the general ones on the inputs they answer. Above
 * those, find_arrow, read_time_line, start_time_text and fields_at_arrow work on whole lines.
 * Expected seconds are compared exactly, so a change in rounding fails here even when it is far
 * below a millisecond.
 */
#include "core/time/timecode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace cuewright {
namespace {

// The reader has no way to refuse: text it cannot use counts as 0, and fields above 59 are simply
// multiplied out, so 00:75:00,000 gives 75 * 60 = 4500.
TEST(ConvSingle, ReadsTheThreeFieldsAtTheirFixedPositions) {
    struct Case {
        std::string text;
        float seconds;
    };
    // Near 16384 seconds neighbouring floats are 1/512 apart, so 04:33:04,001 (14400 + 1980 + 4 +
    // 0.001) lands on 16384 + 1/512. At 36000 the step is 1/256 and the single millisecond is
    // lost. Just below 360000 it is 1/32, and 359999.985 lies past the midpoint 359999.984375, so
    // it rounds up to 100 hours.
    const std::vector<Case> cases = {
        {"00:01:02,500", 62.5f},
        {"00:01:02.500", 62.5f},
        {"00:00:02,5", 2.5f},
        {"", 0},
        {"abc", 0},
        {"12", 43200},  // the hours field alone
        {"1:02:03,456", 3723.456f},
        {" 00:01:02,500", 0},  // every shifted field reads as 0
        {"00:75:00,000", 4500},
        {"00:00:90,000", 90},
        {"00:00:02,500 --> 00:00:04,000", 2.5f},
        {"04:33:04,001", 16384.0f + 1.0f / 512},
        {"10:00:00,001", 36000},
        {"99:59:59,985", 360000},
        {"00:00:1E-99", 0},  // too small for a float: no error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text: \"" + c.text + "\"");
        // Plain equality without a tolerance: the reader must round to the very float the literal
        // gives. It does not tell -0 from 0.
        EXPECT_EQ(Conv_Single(c.text), c.seconds);
    }
}

TEST(ConvSingle, GivesANonFiniteTimeForAFieldBeyondTheFloatRange) {
    // The largest float is about 3.4e38, so 1E+39 overflows it although a double could hold it,
    // while 1E+999 overflows a double as well. Either infinity or NaN satisfies the check.
    for (const char* text : {"00:00:1E+39", "00:00:-1E+39", "00:00:1E+999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(std::isfinite(Conv_Single(text)));
    }
}

// Accepted and refused texts share this type, so both suites run through the same test body.
struct TimecodeCase {
    const char* name;
    std::string text;
    std::optional<float> seconds;  // none: not of the timecode form
};

// Shown by the test runner instead of the bytes of the case.
void PrintTo(const TimecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadTimecode : public ::testing::TestWithParam<TimecodeCase> {};

TEST_P(ReadTimecode, ReadsTheFieldsOfTheFormAndRefusesAnyOtherText) {
    const std::optional<float> read = read_timecode(GetParam().text);
    // Fatal on purpose: if a text that should be refused were read, going on would dereference the
    // empty expected value below.
    ASSERT_EQ(read.has_value(), GetParam().seconds.has_value()) << '"' << GetParam().text << '"';
    if (read) {
        EXPECT_EQ(*read, *GetParam().seconds);
        // Equality holds between 0 and -0, so the sign needs its own check. It is what makes the
        // case "-0:00:00" mean anything.
        EXPECT_EQ(std::signbit(*read), std::signbit(*GetParam().seconds));
    }
}

// Forty nines of hours come to about 3.6e43 seconds, beyond the float maximum. The form sets no
// bound on the hours, so the strict reader answers infinity there instead of refusing.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The limit of 59 applies to a field's value, not to its digit count, so 013 and 00059 pass. It
// binds the minutes only when hours stand before them: 125:30 is 125 * 60 + 30 = 7530. The sign
// covers the whole time, which makes -1:30 equal -90 and not -30. A fraction is read as decimals,
// so ,04 is 0.04 and not 0.004.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ReadTimecode,
    ::testing::Values(TimecodeCase{"Canonical", "00:01:02,500", 62.5f},
                      TimecodeCase{"PointForComma", "00:01:02.500", 62.5f},
                      TimecodeCase{"OneDigitFields", "0:1:2,5", 62.5f},
                      TimecodeCase{"OneDigitHour", "1:02:03,456", 3723.456f},
                      TimecodeCase{"OneDigitHourWithPoint", "0:55:40.920", 3340.92f},
                      TimecodeCase{"NoFraction", "0:00:05", 5},
                      TimecodeCase{"OneFractionDigit", "00:00:08,3", 8.3f},
                      TimecodeCase{"TwoFractionDigitsAreHundredths", "00:01:41,04", 101.04f},
                      TimecodeCase{"ThreeFractionDigits", "00:00:00,001", 0.001f},
                      TimecodeCase{"ManyHourDigits", "0000123:00:00", 123 * 3600},
                      TimecodeCase{"HundredHours", "100:00:00,000", 360000},
                      TimecodeCase{"HoursBeyondTheFloatRange", std::string(40, '9') + ":00:00", kInfinity},
                      TimecodeCase{"FiftyNineIsTheLargestField", "0:59:59,999", 3599.999f},
                      TimecodeCase{"MinutesAndSeconds", "00:08,300", 8.3f},
                      TimecodeCase{"MinutesAndSecondsWithPoint", "00:11.000", 11},
                      TimecodeCase{"MinutesAndSecondsOneDigit", "1:2", 62},
                      TimecodeCase{"MinutesUnboundedWithoutHours", "60:00,000", 3600},
                      TimecodeCase{"ManyMinutesWithoutHours", "125:30", 7530},
                      TimecodeCase{"NegativeMinutesAndSeconds", "-1:30", -90},
                      TimecodeCase{"ThreeSecondDigits", "00:00:013,567", 13.567f},
                      TimecodeCase{"ThreeMinuteDigits", "0:059:05", 3545},
                      TimecodeCase{"ManyZerosBefore59", "0:0059:00059.5", 3599.5f},
                      TimecodeCase{"LeadingSpace", " 00:00:08,300", 8.3f},
                      TimecodeCase{"SpacesAndTabsAround", " \t 00:00:08,300\t  ", 8.3f},
                      TimecodeCase{"Negative", "-00:00:01,500", -1.5f},
                      TimecodeCase{"NegativeZero", "-0:00:00", -0.0f},
                      TimecodeCase{"NegativeOneDigitFields", " -1:2:3.4", -3723.4f}),
    testing::CaseName());

// Only spaces and tabs are trimmed, so a line feed or a no-break space at the front is enough to
// refuse. A sign may stand only directly before the first digit. The no-break space is a literal
// of its own because a hex escape takes in every hex digit that follows it, and would swallow the
// leading zeros of the time.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReadTimecode,
    ::testing::Values(TimecodeCase{"Empty", "", std::nullopt}, TimecodeCase{"Blanks", " \t ", std::nullopt},
                      TimecodeCase{"SecondsAlone", "8.3", std::nullopt},
                      TimecodeCase{"HoursAlone", "12", std::nullopt},
                      TimecodeCase{"NoHourDigits", ":00:05", std::nullopt},
                      TimecodeCase{"NoMinuteDigits", "0::05", std::nullopt},
                      TimecodeCase{"NoSecondDigits", "0:00:", std::nullopt},
                      TimecodeCase{"SecondsBeyond59", "0:00:60", std::nullopt},
                      TimecodeCase{"SecondsBeyond59WithFraction", "00:00:99,5", std::nullopt},
                      TimecodeCase{"MinutesBeyond59", "00:60:00", std::nullopt},
                      TimecodeCase{"FieldsBeyond59", "0:75:90", std::nullopt},
                      TimecodeCase{"SecondsBeyond59WithoutHours", "00:60", std::nullopt},
                      TimecodeCase{"ThreeSecondDigitsBeyond59", "00:00:060,000", std::nullopt},
                      TimecodeCase{"LongMinutesBeyond59", "1:00100:00", std::nullopt},
                      TimecodeCase{"FourFractionDigits", "00:00:05,0000", std::nullopt},
                      TimecodeCase{"SeparatorWithoutFraction", "00:00:05,", std::nullopt},
                      TimecodeCase{"FractionOfMinutes", "00:05,5:00", std::nullopt},
                      TimecodeCase{"PlusSign", "+00:00:05", std::nullopt},
                      TimecodeCase{"TwoMinusSigns", "--00:00:05", std::nullopt},
                      TimecodeCase{"SignOfAField", "00:-1:05", std::nullopt},
                      TimecodeCase{"SpaceAfterTheSign", "- 00:00:05", std::nullopt},
                      TimecodeCase{"SpaceInside", "00: 00:05", std::nullopt},
                      TimecodeCase{"Exponent", "00:00:1E+39", std::nullopt},
                      TimecodeCase{"LetterForDigit", "0O:00:05", std::nullopt},
                      TimecodeCase{"SemicolonsForColons", "00;00;05", std::nullopt},
                      TimecodeCase{"FourFields", "00:00:00:05", std::nullopt},
                      TimecodeCase{"TextAfter", "00:00:05,000 X1:100", std::nullopt},
                      TimecodeCase{"TimeLine", "00:00:02,500 --> 00:00:04,000", std::nullopt},
                      TimecodeCase{"LineFeedAround", "\n00:00:05", std::nullopt},
                      TimecodeCase{"NoBreakSpaceAround",
                                   "\xC2\xA0"
                                   "00:00:05",
                                   std::nullopt}),
    testing::CaseName());

TEST(TimecodeFault, SaysWhichFieldIsBeyond59) {
    struct Case {
        std::string text;
        TimecodeFault fault;
    };
    // The form is judged before the limits: 00:61:00 x is NotOfTheForm although its minutes are
    // also too large. 60:00 has no fault, since minutes without hours are unbounded.
    const std::vector<Case> cases = {
        {"00:00:59,999", TimecodeFault::None},
        {"60:00", TimecodeFault::None},
        {"0:00:60", TimecodeFault::SecondsBeyond59},
        {" -01:00:60,5 ", TimecodeFault::SecondsBeyond59},
        {"00:60", TimecodeFault::SecondsBeyond59},
        {"0:75:90", TimecodeFault::SecondsBeyond59},  // the seconds are named first
        {"00:61:00", TimecodeFault::MinutesBeyond59},
        {"0:060:12", TimecodeFault::MinutesBeyond59},
        {"00:61:00 x", TimecodeFault::NotOfTheForm},
        {"", TimecodeFault::NotOfTheForm},
        {"8.3", TimecodeFault::NotOfTheForm},
    };
    for (const Case& c : cases) EXPECT_EQ(timecode_fault(c.text), c.fault) << '"' << c.text << '"';
}

// Every millisecond of a minute, in the layout the program writes, reads the
// same by both readers (the slow tests try every hh:mm:ss).
TEST(ReadTimecode, GivesConvSinglesValueForEveryMillisecondOfAMinute) {
    // The minutes begin at 00:00, 01:02, 04:33 and 99:59. Minute 273 contains 04:33:04, which is
    // 16384 seconds, where the spacing of floats doubles. Minute 5999 ends at the top of the
    // range, where they are coarsest and the last milliseconds round up to 360000.
    for (const std::int64_t minute : {0, 62, 273, 5999}) {
        for (int ms = 0; ms < 60'000; ++ms) {
            const std::string text = testing::timecode(minute * 60'000 + ms);
            // An empty optional equals no float, so a refusal by the strict reader fails here too.
            // ASSERT stops at the first difference instead of printing up to 240,000 of them.
            ASSERT_EQ(read_timecode(text), Conv_Single(text)) << text;
        }
    }
}

// The range is half open: 0 belongs to it and 360000 does not. The value 360000 - 1/32 is the last
// float inside. Even a tiny negative such as -1e-30 is outside, though it would print as zero, and
// NaN must be outside as well.
TEST(InTimecodeRange, HoldsFromZeroToJustBelowHundredHours) {
    EXPECT_TRUE(in_timecode_range(0));
    EXPECT_TRUE(in_timecode_range(-0.0f));
    EXPECT_TRUE(in_timecode_range(360000.0f - 1.0f / 32));
    EXPECT_FALSE(in_timecode_range(-1e-30f));
    EXPECT_FALSE(in_timecode_range(360000));
    EXPECT_FALSE(in_timecode_range(std::numeric_limits<float>::quiet_NaN()));
}

TEST(ConvHhmmss, WritesTwelveCharactersAndClampsToTheTimecodeRange) {
    struct Case {
        float seconds;
        std::string timecode;
    };
    // Negative times and NaN are written as zero, and everything from 360000 up as 99:59:59,999,
    // so the text keeps its length. Seconds of 60 can appear in the output: 59.9996 has 0 whole
    // minutes, and its seconds then round to 60,000. Conv_Single reads such text back as 60
    // seconds, while read_timecode refuses it.
    const std::vector<Case> cases = {
        {62.5f, "00:01:02,500"},
        {3723.456f, "01:02:03,456"},
        {0, "00:00:00,000"},
        {-0.0f, "00:00:00,000"},
        {59.9994f, "00:00:59,999"},
        {59.9996f, "00:00:60,000"},  // the seconds round after the minutes are taken off
        {3599.9996f, "00:59:60,000"},
        {360000.0f - 1.0f / 32, "99:59:59,969"},  // the greatest float below 100 hours
        {-1.5f, "00:00:00,000"},
        {-kInfinity, "00:00:00,000"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00,000"},
        {360000, "99:59:59,999"},
        {1e30f, "99:59:59,999"},
        {kInfinity, "99:59:59,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seconds: " + std::to_string(c.seconds));
        EXPECT_EQ(Conv_hhmmss(c.seconds), c.timecode);
    }
}

TEST(TimecodeRoundTrip, MovesTimesAbove2To14SecondsToTheNearestFloat) {
    struct Case {
        std::string text;
        std::string written_back;
    };
    // 04:33:04,001 is held as 16384.001953, which is written as ,002. 99:59:59,984 falls to
    // 359999.96875 and comes back as ,969, whereas ,985 becomes 360000 and is clamped to ,999.
    // Fields above 59 come back carried over, 75 minutes as 01:15.
    const std::vector<Case> cases = {
        {"04:33:04,001", "04:33:04,002"}, {"10:00:00,001", "10:00:00,000"}, {"99:59:59,984", "99:59:59,969"},
        {"99:59:59,985", "99:59:59,999"},  // reads as exactly 100 hours
        {"00:00:60,000", "00:01:00,000"}, {"00:75:00,000", "01:15:00,000"}, {"00:00:90,000", "00:01:30,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The lenient reader is needed here, as the strict one would give no value for the texts
        // with a field beyond 59.
        EXPECT_EQ(Conv_hhmmss(Conv_Single(c.text)), c.written_back);
    }
}

// A sample of what `make verify` checks over the whole domain: where the
// quick writer answers it gives the general one's characters, and it answers
// for every time in the range. The floats are drawn at random, plus the
// neighbours of every whole minute of the first hour and of the range's ends.
TEST(TimecodePaths, QuickWriterGivesTheGeneralWritersText) {
    // The seed is fixed and the engine's sequence is set by the C++ standard, so a failing bit
    // pattern from the first loop can be met again in the next run.
    std::mt19937 random(16);
    std::vector<std::uint32_t> patterns;
    // Room for all that follows: 800,000 random patterns, 7 * 4001 around the edges and 61 * 101
    // around the minutes, 834,168 in all.
    patterns.reserve(1'000'000);
    // Raw 32-bit patterns also yield negatives, infinities, NaN and tiny values, where the quick
    // writer must decline or agree. Few of them look like ordinary times, hence the second draw.
    for (int i = 0; i < 400'000; ++i) patterns.push_back(static_cast<std::uint32_t>(random()));
    for (int i = 0; i < 400'000; ++i)  // in the range, where the quick way answers
        patterns.push_back(
            std::bit_cast<std::uint32_t>(std::uniform_real_distribution<float>(0.0f, 360000.0f)(random)));
    // Adding 1 to the bits of a positive float gives the next larger float, so each edge is tried
    // with 2000 neighbours on both sides. Below 0.0f the sum is negative and wraps to patterns
    // from 0xFFFFFFFF down, which are NaN.
    for (const float edge : {0.0f, 60.0f, 3599.9995f, 3600.0f, 359999.97f, 360000.0f, 16384.0f})
        for (std::int64_t step = -2000; step <= 2000; ++step)
            patterns.push_back(static_cast<std::uint32_t>(std::bit_cast<std::uint32_t>(edge) + step));
    for (int minute = 0; minute <= 60; ++minute)
        for (std::int64_t step = -50; step <= 50; ++step)
            patterns.push_back(static_cast<std::uint32_t>(
                std::bit_cast<std::uint32_t>(static_cast<float>(minute * 60)) + step));
    // Every mismatch is counted but only the first five are printed, so a broken writer does not
    // flood the log. The total is checked after the loop.
    long mismatches = 0;
    for (const std::uint32_t bits : patterns) {
        const float seconds = std::bit_cast<float>(bits);
        // Exactly the twelve characters, with no room for a terminating zero. Whatever reads these
        // buffers must pass the length, as the memcmp and the string constructors below do.
        char general[12];
        char quick[12];
        timecode_paths::general_hhmmss(seconds, general);
        const bool answered = timecode_paths::quick_hhmmss(seconds, quick);
        // Two faults count: answering for a time outside the range or declining one inside it, and
        // answering with other characters. The quick buffer is compared only after an answer,
        // since it may be unset otherwise.
        if (answered != in_timecode_range(seconds) || (answered && std::memcmp(general, quick, 12) != 0)) {
            if (++mismatches <= 5)
                ADD_FAILURE() << "bits " << bits << ": " << std::string(general, 12) << " against "
                              << (answered ? std::string(quick, 12) : "no answer");
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The same for the reader: texts of the quick reader's shape drawn at
// random, and the texts next to it that it must leave to the general one.
TEST(TimecodePaths, QuickReaderGivesTheGeneralReadersBits) {
    std::mt19937 random(61);
    long mismatches = 0;
    const auto compare = [&](const std::string& text) {
        const auto general = timecode_paths::general_read(text);
        const auto quick = timecode_paths::quick_read(text);
        // Comparing bits is stricter than comparing floats: it tells -0 from 0, and equal NaNs
        // would still match.
        const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
        // Both refuse minutes or seconds beyond 59; elsewhere they and
        // Conv_Single give the same bits.
        if (general.has_value() != quick.has_value() ||
            (general && (bits(*general) != bits(*quick) || bits(Conv_Single(text)) != bits(*quick)))) {
            if (++mismatches <= 5) ADD_FAILURE() << text;
        }
    };
    // Minutes and seconds each stay below 60 in about six of ten draws, so some 36 percent of the
    // texts are readable and the rest test that both readers refuse alike.
    for (int i = 0; i < 1'000'000; ++i) {
        std::string text = "00:00:00,000";
        // The digit places of hh:mm:ss,mmm. Places 2, 5 and 8 hold the separators and keep them,
        // apart from the comma, which becomes a point in about half of the texts.
        for (const std::size_t at : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u, 11u})
            text[at] = static_cast<char>('0' + random() % 10);
        if (random() % 2) text[8] = '.';
        compare(text);
    }
    // The ends of the domain, where the integer rounding shifts most and least.
    for (const char* text : {"00:00:00,000", "00:00:00,001", "00:00:00.999", "00:00:01,000", "04:33:04,001",
                             "99:59:59,984", "99:59:59,985", "99:59:59,999", "00:00:00,125"})
        compare(text);
    EXPECT_EQ(mismatches, 0);
    // No answer from the quick reader does not mean the text is bad: read_timecode accepts forms
    // such as 0:00:00,000 and 00:00:013,567. Length alone does not settle it either, since
    // -0:00:00,000 also has twelve characters.
    for (const std::string_view other :
         {"0:00:00,000", "00:00:00,00", "00:00:00,0000", " 00:00:00,000", "00:00:00;000", "-0:00:00,000",
          "00:0a:00,000", "00-00:00,000", "0000:00,000x", "00:60:00,000", "00:00:60,000", "00:00:013,567"})
        EXPECT_FALSE(timecode_paths::quick_read(other)) << other;
}

TEST(FindArrow, FindsTheFirstArrowOfEveryForm) {
    struct Case {
        std::string line;
        std::optional<std::vector<std::size_t>> arrow;  // where it starts, how long it is
    };
    // An arrow is one or two hyphens, then optional spaces or tabs, then the greater-than sign,
    // and its length includes those blanks. Of three hyphens only the last two belong to it: in
    // "0:00:01 ---> 0:00:02" they begin at 8, the arrow at 9. Anything else between hyphen and
    // sign means no arrow, so the scan passes over minus signs.
    const std::vector<Case> cases = {
        {"00:00:01,000 --> 00:00:02,000", {{13, 3}}},
        {"0:00:01-->0:00:02", {{7, 3}}},
        {"0:00:01->0:00:02", {{7, 2}}},
        {"00:07:02,636 - > 00:07:04,792", {{13, 3}}},
        {"0:00:01 -- > 0:00:02", {{8, 4}}},
        {"0:00:01 - \t > 0:00:02", {{8, 5}}},
        {"-0:00:01 --> -0:00:00,5", {{9, 3}}},  // a minus sign is no arrow
        {"0:00:01 ---> 0:00:02", {{9, 3}}},
        {"1 -> 2 --> 3", {{2, 2}}},
        {"0:00:01 - 0:00:02 >", std::nullopt},
        {"0:00:01 => 0:00:02", std::nullopt},
        {"0:00:01 -- 0:00:02", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto arrow = find_arrow(c.line);
        ASSERT_EQ(arrow.has_value(), c.arrow.has_value()) << c.line;
        if (arrow) {
            EXPECT_EQ((std::vector<std::size_t>{arrow->at, arrow->size}), *c.arrow) << c.line;
        }
    }
}

struct LineTimesCase {
    const char* name;
    std::string line;
    std::optional<std::vector<float>> times;  // start, end, kept from; none: not a full time line
};

// The test framework finds this overload through the namespace of its argument, so it has to stay
// in the same namespace as the struct.
void PrintTo(const LineTimesCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadTimeLine : public ::testing::TestWithParam<LineTimesCase> {};

TEST_P(ReadTimeLine, ReadsBothSidesOfTheFirstArrowOrNothing) {
    const auto times = read_time_line(GetParam().line);
    // The yes-or-no question and the full reading must give the same verdict on each line, so both
    // are held to the one expected value.
    EXPECT_EQ(is_full_time_line(GetParam().line), GetParam().times.has_value());
    ASSERT_EQ(times.has_value(), GetParam().times.has_value());
    if (times) {
        // The position is cast to float to fit into one vector with the times. That is exact for
        // any position up to 2^24, far beyond these lines.
        EXPECT_EQ((std::vector<float>{times->start, times->end, static_cast<float>(times->kept_from)}),
                  *GetParam().times);
    }
}

// The third number is the offset just behind the end time: 12 + 5 + 12 = 29 for the canonical
// line. With positions after it the offset stays 29 and points at the blank before X1.
INSTANTIATE_TEST_SUITE_P(
    Full, ReadTimeLine,
    ::testing::Values(
        LineTimesCase{"Canonical", "00:00:01,000 --> 00:00:02,500", {{1, 2.5f, 29}}},
        LineTimesCase{"PositionsAfter", "00:00:01,000 --> 00:00:02,500 X1:40", {{1, 2.5f, 29}}},
        LineTimesCase{"NoBlanksAroundTheArrow", "0:00:01-->0:00:02", {{1, 2, 17}}},
        LineTimesCase{"OneHyphen", "0:00:01->0:00:02", {{1, 2, 16}}},
        LineTimesCase{"BlankBeforeTheGreaterThan",
                      "00:07:02,636 - > 00:07:04,792",
                      {{422.636f, 424.792f, 29}}},
        LineTimesCase{"TwoHyphensAndABlank", "00:00:01,000 -- > 00:00:02,000", {{1, 2, 30}}},
        LineTimesCase{"MinutesAndSeconds", "00:11.000 --> 00:13.000", {{11, 13, 23}}},
        LineTimesCase{"ThreeSecondDigits", "00:00:013,567 --> 00:00:014,000", {{13.567f, 14, 31}}},
        LineTimesCase{"Negative", "-00:00:01 --> 00:00:01", {{-1, 1, 22}}}),
    testing::CaseName());

// Both sides must be whole timecodes. With three hyphens the first one stays on the left, leaving
// "0:00:01 -", which is no time. On the right the end runs up to a blank, so glued text spoils it.
// Fixed-width lines get no exemption from the limit of 59.
INSTANTIATE_TEST_SUITE_P(
    NotFull, ReadTimeLine,
    ::testing::Values(LineTimesCase{"StartOnly", "00:00:00,000 -->", std::nullopt},
                      LineTimesCase{"EndOnly", "--> 00:00:02,000", std::nullopt},
                      LineTimesCase{"NoArrow", "00:00:01,000 00:00:02,000", std::nullopt},
                      LineTimesCase{"MinutesBeyond59", "00:60:01,000 --> 00:61:02,000", std::nullopt},
                      LineTimesCase{"SecondsBeyond59InTheQuickLayout", "00:00:01,000 --> 00:00:60,000",
                                    std::nullopt},
                      LineTimesCase{"WordBeforeTheArrow", "00:00:12,000 at --> 00:00:14,500", std::nullopt},
                      LineTimesCase{"TextGluedToTheEnd", "00:00:12,000 --> 00:00:14,500X1:40", std::nullopt},
                      LineTimesCase{"ArrowGluedToTheEnd", "00:00:12.000-->>>00:00:14.500", std::nullopt},
                      LineTimesCase{"LongerArrow", "0:00:01 ---> 0:00:02", std::nullopt},
                      LineTimesCase{"Text", "Hello: world --> again", std::nullopt}),
    testing::CaseName());

TEST(StartTimeText, TakesTheStartAsWrittenOrItsFixedPositions) {
    struct Case {
        std::string line;
        std::string start;
    };
    // In " 00:00:01;00 --> x" the semicolon breaks the form, so the first twelve characters are
    // taken, leading space included. "1:2:3a -->" has only ten and comes back whole, arrow and
    // all, while "1:2:3 -->" is of the form and is cut before the arrow.
    const std::vector<Case> cases = {
        {"00:00:01,000 --> 00:00:02,000", "00:00:01,000"},
        // Of the timecode form: trimmed, however long.
        {" \t0:00:01.5 --> 0:00:02", "0:00:01.5"},
        {"0001:00:00 --> 01:00:00,5", "0001:00:00"},
        // Not of the form: the first 12 characters, spaces kept.
        {"00:00:01,000 at --> 00:00:02,000", "00:00:01,000"},
        {" 00:00:01;00 --> x", " 00:00:01;00"},
        {"1:2:3a -->", "1:2:3a -->"},
        {"1:2:3 -->", "1:2:3"},
        {"00:07:02,636 - > 00:07:04,792", "00:07:02,636"},
        {"00:11.000 --> 00:13.000", "00:11.000"},
        {"00:00:01,000", "00:00:01,000"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(start_time_text(c.line), c.start) << c.line;
}

struct FieldsCase {
    const char* name;
    std::string line;
    std::optional<std::vector<std::string>> fields;  // start, end, rest; none without "-->"
};

void PrintTo(const FieldsCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitTimeFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(SplitTimeFields, CutsAtTheFirstArrowAndKeepsWhatFollowsTheEnd) {
    const auto fields = fields_at_arrow(GetParam().line);
    ASSERT_EQ(fields.has_value(), GetParam().fields.has_value());
    if (fields) {
        const std::vector<std::string> got{std::string(fields->start), std::string(fields->end),
                                           std::string(fields->rest)};
        EXPECT_EQ(got, *GetParam().fields);
    }
}

// Splitting does not check that the parts are times, so "1 --> 2 --> 3" yields 1 and 2. The end
// stops at the first space or tab, and the rest begins with that blank, so nothing after the end
// is lost. Blanks next to the arrow are dropped. Lines that read_time_line refuses, such as those
// with three hyphens or glued text, are still split here.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTimeFields,
    ::testing::Values(
        FieldsCase{"Canonical", "00:00:01,000 --> 00:00:02,000", {{"00:00:01,000", "00:00:02,000", ""}}},
        FieldsCase{"Positions",
                   "00:00:01,000 --> 00:00:02,000 X1:100 X2:600 Y1:50 Y2:80",
                   {{"00:00:01,000", "00:00:02,000", " X1:100 X2:600 Y1:50 Y2:80"}}},
        FieldsCase{"TabAfterTheEnd", "0:00:01 --> 0:00:02\tnote", {{"0:00:01", "0:00:02", "\tnote"}}},
        FieldsCase{"BlanksAfterTheEndKept", "0:00:01 --> 0:00:02 \t ", {{"0:00:01", "0:00:02", " \t "}}},
        FieldsCase{"NoSpacesAroundTheArrow", "0:00:01-->0:00:02", {{"0:00:01", "0:00:02", ""}}},
        FieldsCase{"TabsAndSpacesAroundTheArrow", "0:00:01 \t-->\t  0:00:02", {{"0:00:01", "0:00:02", ""}}},
        FieldsCase{"SecondArrowIsRest", "1 --> 2 --> 3", {{"1", "2", " --> 3"}}},
        FieldsCase{"TextGluedToTheEnd", "0:00:01 --> 0:00:02X1:5", {{"0:00:01", "0:00:02X1:5", ""}}},
        FieldsCase{"NothingAfterTheArrow", "0:00:01 -->", {{"0:00:01", "", ""}}},
        FieldsCase{"LongerArrow", "0:00:01 ---> 0:00:02", {{"0:00:01 -", "0:00:02", ""}}},
        FieldsCase{"OneHyphen", "0:00:01 -> 0:00:02 x", {{"0:00:01", "0:00:02", " x"}}},
        FieldsCase{"BlanksBeforeTheGreaterThan",
                   "00:07:02,636 - > 00:07:04,792",
                   {{"00:07:02,636", "00:07:04,792", ""}}},
        FieldsCase{"NoArrow", "0:00:01 - 0:00:02", std::nullopt}),
    testing::CaseName());

}  // namespace
}  // namespace cuewright
