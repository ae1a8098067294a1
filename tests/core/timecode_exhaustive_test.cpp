// The exhaustive timecode checks, labelled slow: a quick run leaves them out
// with `ctest -LE slow`.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "core/time/timecode.h"

namespace cuewright {
namespace {

TEST(TimecodeRoundTrip, KeepsEveryMillisecondBelow2To14Seconds) {
    constexpr long kLimit = 16384L * 1000;  // 04:33:04,000
    char buffer[] = "00:00:00,000";
    const std::string_view text(buffer, 12);
    long mismatches = 0;
    for (long ms = 0; ms < kLimit; ++ms) {
        const long fields[] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60};
        for (std::size_t f = 0; f < 3; ++f) {
            buffer[3 * f] = static_cast<char>('0' + fields[f] / 10);
            buffer[3 * f + 1] = static_cast<char>('0' + fields[f] % 10);
        }
        buffer[9] = static_cast<char>('0' + ms / 100 % 10);
        buffer[10] = static_cast<char>('0' + ms / 10 % 10);
        buffer[11] = static_cast<char>('0' + ms % 10);
        const std::string written = Conv_hhmmss(Conv_Single(text));
        if (written != text && ++mismatches <= 5) ADD_FAILURE() << text << " came back as " << written;
    }
    EXPECT_EQ(mismatches, 0);
}

// Both readers sum the same field texts, so every time in the fixed layout
// (two digits of hours, minutes and seconds, then none to three fraction
// digits after "," or ".") gives the same float, and a text whose minutes or
// seconds are beyond 59 is no time. Every hh:mm:ss is tried, each with a
// fraction drawn at random.
TEST(ReadTimecode, GivesConvSinglesValueForEveryTextInTheFixedLayout) {
    std::mt19937 random(11);
    long mismatches = 0;
    for (std::size_t fields = 0; fields < 1'000'000; ++fields) {
        std::string text = "00:00:00";
        for (std::size_t f = 0, rest = fields; f < 3; ++f, rest /= 100) {
            text[3 * (2 - f)] = static_cast<char>('0' + rest % 100 / 10);
            text[3 * (2 - f) + 1] = static_cast<char>('0' + rest % 10);
        }
        const auto draw = static_cast<unsigned>(random());
        const unsigned fraction_digits = draw % 4;
        if (fraction_digits > 0) text += (draw & 4) ? '.' : ',';
        for (unsigned d = 0, digits = draw >> 3; d < fraction_digits; ++d, digits /= 10)
            text += static_cast<char>('0' + digits % 10);
        const std::optional<float> read = read_timecode(text);
        const bool beyond_59 = fields / 100 % 100 > 59 || fields % 100 > 59;
        const bool right = beyond_59 ? !read : read && *read == Conv_Single(text);
        if (!right && ++mismatches <= 5)
            ADD_FAILURE() << text << ": " << (read ? std::to_string(*read) : "not read") << " against "
                          << (beyond_59 ? "no time" : std::to_string(Conv_Single(text)));
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace cuewright
