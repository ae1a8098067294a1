#include "core/matching/frame_rates.h"

#include <cmath>
#include <numeric>

#include "core/time/timecode.h"

namespace cuewright {

namespace {

// A pure change of frame rate shows as a scale this close to its ratio.
constexpr double kRatioTolerance = 0.0005;
constexpr double kSameRatio = 1e-12;
// The end's larger time is at least this many seconds.
constexpr long kEndSeconds = 1000;

}  // namespace

std::optional<FrameRate> frame_rate_named(std::string_view name) {
    for (const FrameRate& rate : kFrameRates)
        if (rate.name == name) return rate;
    return std::nullopt;
}

std::optional<FrameRateChange> frame_rate_change(double scale) {
    if (std::abs(scale - 1.0) <= kRatioTolerance) return std::nullopt;
    std::optional<FrameRateChange> nearest;
    double nearest_distance = kRatioTolerance;
    for (const FrameRate& from : kFrameRates) {
        for (const FrameRate& to : kFrameRates) {
            const double distance = std::abs(scale / (from.value() / to.value()) - 1.0);
            // Ratios equal but for the rounding of the rates keep the first.
            if (distance < nearest_distance - kSameRatio || (!nearest && distance <= kRatioTolerance)) {
                nearest = FrameRateChange{from, to};
                nearest_distance = distance;
            }
        }
    }
    return nearest;
}

FrameRateSeconds frame_rate_seconds(const FrameRateChange& change) {
    // file / real = to / from = (to.frames x from.per_seconds) / (to.per_seconds x from.frames)
    long file = change.to.frames * change.from.per_seconds;
    long real = change.to.per_seconds * change.from.frames;
    const long divisor = std::gcd(file, real);
    file /= divisor;
    real /= divisor;
    const long larger = std::max(file, real);
    const long times = (kEndSeconds + larger - 1) / larger;
    return {file * times, real * times};
}

SyncTexts frame_rate_sync_texts(const FrameRateChange& change) {
    const FrameRateSeconds seconds = frame_rate_seconds(change);
    return {kStartSyncTime, kStartSyncTime, Conv_hhmmss(static_cast<float>(seconds.real_end)),
            Conv_hhmmss(static_cast<float>(seconds.file_end))};
}

}  // namespace cuewright
