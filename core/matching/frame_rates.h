#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/time/sync_texts.h"

namespace cuewright {

// A film's frame rate as the exact fraction it is: 23.976 is 24000/1001 and
// 29.97 is 30000/1001 frames a second.
struct FrameRate {
    std::string_view name;
    long frames = 1;
    long per_seconds = 1;

    double value() const { return static_cast<double>(frames) / static_cast<double>(per_seconds); }
};

inline constexpr std::array<FrameRate, 5> kFrameRates = {{
    {"23.976", 24000, 1001},
    {"24", 24, 1},
    {"25", 25, 1},
    {"29.97", 30000, 1001},
    {"30", 30, 1},
}};

// Subtitles timed for a film at `from` frames a second, played at `to`: each
// time is multiplied by from / to.
struct FrameRateChange {
    FrameRate from;
    FrameRate to;
};

// The rate of kFrameRates called `name` ("23.976", "25").
std::optional<FrameRate> frame_rate_named(std::string_view name);

// The change whose ratio from / to lies within 0.05 % of `scale`, the nearest
// when two do; none for a scale within that of 1. 23.976 to 29.97 and 24 to
// 30 share the ratio 0.8, which is named the first way.
std::optional<FrameRateChange> frame_rate_change(double scale);

// Two sync points for the pure change: both start at 0, and the end's file
// and real times are whole seconds in the ratio to / from, about a quarter of
// an hour (23.976 to 25: 1001 s in the file, 960 s real).
struct FrameRateSeconds {
    long file_end = 0;
    long real_end = 0;
};
FrameRateSeconds frame_rate_seconds(const FrameRateChange& change);

// The four sync texts of those two points, as the boxes take them.
SyncTexts frame_rate_sync_texts(const FrameRateChange& change);

}  // namespace cuewright
