/*
 * Takes a change of frame rate the whole way round: two named rates become the four times of the
 * sync boxes, Calc_Sync turns those into a map, and the scale read back from that map must name
 * the same two rates. The other suites check the line of text that describes a scale and an
 * offset, and the lookup of rates by name. A scale here is the from rate divided by the to rate,
 * which is also the real time divided by the file time.
 */
#include "core/matching/frame_rates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/matching/map_description.h"
#include "core/text/numbers.h"
#include "core/time/retiming.h"
#include "test_support.h"

namespace cuewright {
namespace {

// The two ends are whole seconds whose quotient, real / file, is the exact scale. With 23.976 held
// as 24000 / 1001, the change to 25 has the scale 960 / 1001, hence 960 s (00:16:00) and 1001 s
// (00:16:41).
struct Conversion {
    std::string name;
    std::string from;
    std::string to;
    std::string real_end;
    std::string file_end;
};

class FrameRateConversion : public ::testing::TestWithParam<Conversion> {};

// The boxes filled for the change give the scale from / to as closely as
// the map's scale text holds it through the float the re-timing computes it
// in, and the scale is named back as the change.
TEST_P(FrameRateConversion, FillsTheBoxesForTheExactScale) {
    const Conversion& c = GetParam();
    const FrameRateChange change{*frame_rate_named(c.from), *frame_rate_named(c.to)};
    const SyncTexts texts = frame_rate_sync_texts(change);
    EXPECT_EQ(texts.real_start, "00:00:00,000");
    EXPECT_EQ(texts.file_start, "00:00:00,000");
    EXPECT_EQ(texts.real_end, c.real_end);
    EXPECT_EQ(texts.file_end, c.file_end);
    const MapTexts map = Calc_Sync(texts);
    const double ratio = change.from.value() / change.to.value();
    EXPECT_EQ(map.scale, number_text(static_cast<float>(ratio), 7));
    // Above 1, seven digits leave six decimals, so rounding costs up to 5e-7 and the float about
    // 6e-8 more. For 25 to 23.976, 1001 / 960 = 1.0427083 is held as 1.042708.
    EXPECT_NEAR(leading_number(map.scale), ratio, 6e-7);  // 7 significant digits
    const auto named = frame_rate_change(retiming_map(map).scale);
    ASSERT_TRUE(named.has_value());
    EXPECT_EQ(named->from.name, c.from);
    EXPECT_EQ(named->to.name, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameRateConversion,
    ::testing::Values(Conversion{"FilmTo25", "23.976", "25", "00:16:00,000", "00:16:41,000"},
                      Conversion{"25ToFilm", "25", "23.976", "00:16:41,000", "00:16:00,000"},
                      Conversion{"FilmTo24", "23.976", "24", "00:16:40,000", "00:16:41,000"},
                      Conversion{"24ToFilm", "24", "23.976", "00:16:41,000", "00:16:40,000"},
                      Conversion{"24To25", "24", "25", "00:16:00,000", "00:16:40,000"},
                      Conversion{"25To24", "25", "24", "00:16:40,000", "00:16:00,000"}),
    testing::CaseName());

struct Description {
    std::string name;
    double scale;
    double offset;
    std::string text;
};

class MapDescription : public ::testing::TestWithParam<Description> {};

TEST_P(MapDescription, NamesScaleRatesAndOffset) {
    EXPECT_EQ(map_description(GetParam().scale, GetParam().offset), GetParam().text);
}

// A scale of 0.96 * 1.0004 = 0.960384 still counts as 24 to 25, while 1.0317 and 1.0004 get no
// rates. An offset that rounds to zero loses its sign: -0.0004 reads 0.000.
INSTANTIATE_TEST_SUITE_P(
    Maps, MapDescription,
    ::testing::Values(
        Description{"FrameRate", 0.9590410, 1.25, "scale 0.959041 (23.976 to 25 fps), offset +1.250 s"},
        Description{"JustWithinTheTolerance", 0.96 * 1.0004, -2.0,
                    "scale 0.960384 (24 to 25 fps), offset -2.000 s"},
        Description{"NoRate", 1.0317, -12.5, "scale 1.031700, offset -12.500 s"},
        Description{"ShiftRoundingToZero", 1.0, -0.0004, "scale 1.000000, offset 0.000 s"},
        Description{"NearOneIsNoChange", 1.0004, 3.0, "scale 1.000400, offset +3.000 s"},
        Description{"OneRatioTwoWays", 0.8, 0.0, "scale 0.800000 (23.976 to 29.97 fps), offset 0.000 s"},
        Description{"NtscToFilm", 1.25, 600.0, "scale 1.250000 (29.97 to 23.976 fps), offset +600.000 s"}),
    testing::CaseName());

// A rate's value is the exact fraction, not its rounded name: 24000 / 1001 is about 23.976024. The
// name must match as text, so "25" is found and "25.0" is not.
TEST(FrameRates, AreNamedAsWritten) {
    for (const FrameRate& rate : kFrameRates) EXPECT_EQ(frame_rate_named(rate.name)->value(), rate.value());
    EXPECT_DOUBLE_EQ(frame_rate_named("23.976")->value(), 24000.0 / 1001.0);
    EXPECT_DOUBLE_EQ(frame_rate_named("29.97")->value(), 30000.0 / 1001.0);
    for (const char* unknown : {"", "23.98", "25.0", "60"})
        EXPECT_FALSE(frame_rate_named(unknown)) << unknown;
}

}  // namespace
}  // namespace cuewright
