/*
 * Turns a rough linear map from file times to real times into a fitted one by alternating two
 * steps: pair events under the current map, then solve for the map that suits those pairs. Each
 * round's map decides the next round's pairs. Starts and ends are paired separately but fitted
 * together, until a last pass on starts.
 */
#include "core/matching/map_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/matching/sorted_search.h"

namespace cuewright {

namespace {

constexpr double kTolerances[] = {1.0, 0.7, 0.5, kMatchTolerance};
constexpr int kRoundsPerTolerance = 8;

void pair_kind(const EventTimes& file, const EventTimes& real, const LinearMap& map, double tolerance,
               bool start, std::vector<EventPair>& pairs) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // For each real event, the file event nearest to it so far.
    std::vector<std::size_t> nearest_file(real.times.size(), kNone);
    std::vector<double> nearest_distance(real.times.size(), tolerance);
    std::vector<std::size_t> chosen(file.times.size(), kNone);
    TimeIterator from = real.times.begin();
    for (std::size_t i = 0; i < file.times.size(); ++i) {
        const double mapped = map(file.times[i]);
        // Resuming from the previous window relies on sorted times and a positive scale, so that
        // mapped times never step back.
        from = gallop_lower_bound(from, real.times.end(), mapped - tolerance);
        double best = tolerance;
        for (auto r = from; r != real.times.end() && *r <= mapped + tolerance; ++r) {
            const double distance = std::abs(*r - mapped);
            if (distance <= best) {
                best = distance;
                chosen[i] = static_cast<std::size_t>(r - real.times.begin());
            }
        }
        const std::size_t j = chosen[i];
        // A file event that loses its real event gets no second choice: mapped times 10.0 and 10.3
        // both choose real 10.2, and 10.3 keeps it. Ties keep the earlier file event. The kNone
        // test admits a first claim at exactly the tolerance.
        if (j != kNone && (nearest_file[j] == kNone || best < nearest_distance[j])) {
            nearest_file[j] = i;
            nearest_distance[j] = best;
        }
    }
    for (std::size_t i = 0; i < file.times.size(); ++i) {
        const std::size_t j = chosen[i];
        if (j != kNone && nearest_file[j] == i)
            pairs.push_back({file.times[i], real.times[j], file.interval[i], real.interval[j], start});
    }
}

// Least squares on centred sums, so that times of many hours keep their
// precision. Too few pairs leave the map as it was.
LinearMap least_squares(const std::vector<EventPair>& pairs, const LinearMap& map, bool fixed_scale) {
    if (pairs.empty()) return map;
    double file_mean = 0.0;
    double real_mean = 0.0;
    for (const EventPair& p : pairs) {
        file_mean += p.file;
        real_mean += p.real;
    }
    const auto n = static_cast<double>(pairs.size());
    file_mean /= n;
    real_mean /= n;
    double scale = map.scale;
    if (!fixed_scale) {
        double cross = 0.0;
        double square = 0.0;
        for (const EventPair& p : pairs) {
            cross += (p.file - file_mean) * (p.real - real_mean);
            square += (p.file - file_mean) * (p.file - file_mean);
        }
        // One pair, or pairs all at one file time, cannot give a slope, and a slope of zero or
        // less would reverse the order pairing relies on.
        if (pairs.size() < 2 || square <= 0.0 || cross <= 0.0) return map;
        scale = cross / square;
    }
    // The line passes through both means: pairs (10, 21) and (20, 41) give scale 100 / 50 = 2 and
    // offset 31 - 2 x 15 = 1.
    return {scale, real_mean - scale * file_mean};
}

}  // namespace

std::vector<EventPair> paired_events(const SideEvents& file, const SideEvents& real, const LinearMap& map,
                                     double tolerance) {
    std::vector<EventPair> pairs;
    pair_kind(file.starts, real.starts, map, tolerance, true, pairs);
    pair_kind(file.ends, real.ends, map, tolerance, false, pairs);
    return pairs;
}

LinearMap fitted_map(const SideEvents& file, const SideEvents& real, LinearMap map, bool fixed_scale) {
    const auto refit = [&](double tolerance, bool starts_only) {
        for (int round = 0; round < kRoundsPerTolerance; ++round) {
            std::vector<EventPair> pairs = paired_events(file, real, map, tolerance);
            if (starts_only) std::erase_if(pairs, [](const EventPair& p) { return !p.start; });
            const LinearMap next = least_squares(pairs, map, fixed_scale);
            // Also true when least_squares hands the map back unchanged, which ends the rounds
            // early.
            const bool settled =
                std::abs(next.scale - map.scale) < 1e-12 && std::abs(next.offset - map.offset) < 1e-9;
            map = next;
            if (settled) return;
        }
    };
    // Each tolerance starts from the map the wider one left.
    for (const double tolerance : kTolerances) refit(tolerance, false);
    refit(kMatchTolerance, true);
    return map;
}

}  // namespace cuewright
