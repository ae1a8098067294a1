#include "core/timecode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace cuewright {
namespace {

TEST(ConvSingle, ReadsTheThreeFieldsAtTheirFixedPositions) {
    struct Case {
        std::string text;
        float seconds;
    };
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
        EXPECT_EQ(Conv_Single(c.text), c.seconds);
    }
}

TEST(ConvSingle, GivesANonFiniteTimeForAFieldBeyondTheFloatRange) {
    for (const char* text : {"00:00:1E+39", "00:00:-1E+39", "00:00:1E+999"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(std::isfinite(Conv_Single(text)));
    }
}

TEST(ConvHhmmss, WritesTwelveCharactersAndClampsToTheTimecodeRange) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds;
        std::string timecode;
    };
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

TEST(TimecodeRoundTrip, KeepsEveryMillisecondBelow2To14Seconds) {
    constexpr long kLimit = 16384L * 1000;  // 04:33:04,000
    char buffer[] = "00:00:00,000";
    const std::string_view text(buffer, 12);
    long mismatches = 0;
    for (long ms = 0; ms < kLimit; ++ms) {
        const long fields[] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60};
        for (int f = 0; f < 3; ++f) {
            buffer[3 * f] = static_cast<char>('0' + fields[f] / 10);
            buffer[3 * f + 1] = static_cast<char>('0' + fields[f] % 10);
        }
        buffer[9] = static_cast<char>('0' + ms / 100 % 10);
        buffer[10] = static_cast<char>('0' + ms / 10 % 10);
        buffer[11] = static_cast<char>('0' + ms % 10);
        const std::string written = Conv_hhmmss(Conv_Single(text));
        if (written != text && ++mismatches <= 5)
            ADD_FAILURE() << text << " came back as " << written;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(TimecodeRoundTrip, MovesTimesAbove2To14SecondsToTheNearestFloat) {
    struct Case {
        std::string text;
        std::string written_back;
    };
    const std::vector<Case> cases = {
        {"04:33:04,001", "04:33:04,002"},
        {"10:00:00,001", "10:00:00,000"},
        {"99:59:59,984", "99:59:59,969"},
        {"99:59:59,985", "99:59:59,999"},  // reads as exactly 100 hours
        {"00:00:60,000", "00:01:00,000"},
        {"00:75:00,000", "01:15:00,000"},
        {"00:00:90,000", "00:01:30,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Conv_hhmmss(Conv_Single(c.text)), c.written_back);
    }
}

TEST(SplitTimes, TakesTheTimecodesFromTheirFixedPositions) {
    struct Case {
        std::string line;
        std::string start;
        std::string end;
        float end_seconds;
    };
    const std::vector<Case> cases = {
        {"00:00:01,000 --> 00:00:02,000", "00:00:01,000", "00:00:02,000", 2},
        {"00:00:01,000 --> 00:00:02,000 X1:40 X2:600", "00:00:01,000", "00:00:02,000", 2},
        {"00:00:01,000 --> 00:00:02", "00:00:01,000", "00:00:02", 2},
        {"00:00:01,000 --", "00:00:01,000", "", 0},
        {"00:00:01,000  --> 00:00:02,000", "00:00:01,000", " 00:00:02,00", 0},
        {"", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line: \"" + c.line + "\"");
        const TimeParts parts = Split_Times(c.line);
        EXPECT_EQ(parts.start, c.start);
        EXPECT_EQ(parts.end, c.end);
        EXPECT_EQ(Conv_Single(parts.end), c.end_seconds);
    }
}

}  // namespace
}  // namespace cuewright
