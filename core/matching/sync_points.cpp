#include "core/matching/sync_points.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/matching/map_break.h"
#include "core/matching/map_fit.h"
#include "core/matching/map_search.h"

namespace cuewright {

namespace {

// A match must pair the starts of a share of the smaller side's intervals,
// and several times what chance pairs under a shifted map. The search tries
// thousands of maps, and over a few intervals the best of them pairs a
// larger share by chance alone, so a small file needs a larger share.
constexpr double kLeastShare = 0.2;
constexpr double kSmallFileShare = 1.2;  // over the square root of the count
constexpr double kUnevenRate = 0.6;
constexpr double kLeastOverChance = 3.0;
constexpr double kLeastBeyondChance = 3.0;

std::size_t count_of(const std::vector<bool>& flags) {
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
}

std::size_t distinct_count(std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end());
    return static_cast<std::size_t>(std::unique(indices.begin(), indices.end()) - indices.begin());
}

struct Fit {
    LinearMap map;
    std::vector<EventPair> pairs;
    std::vector<bool> matched;
};

std::vector<std::size_t> in_start_order(const std::vector<TimeInterval>& file) {
    std::vector<std::size_t> order(file.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return file[a].start < file[b].start; });
    return order;
}

// Of the maps, the fit that matches the most intervals start and end.
void keep_best_fit(const std::vector<LinearMap>& maps, std::size_t file_count, const SideEvents& file_events,
                   const SideEvents& real_events, Fit& best) {
    for (const LinearMap& candidate : maps) {
        Fit fit;
        fit.map = fitted_map(file_events, real_events, candidate, false);
        fit.pairs = paired_events(file_events, real_events, fit.map, kMatchTolerance);
        fit.matched = start_matched(file_count, fit.pairs);
        if (best.matched.empty() || count_of(fit.matched) > count_of(best.matched)) best = std::move(fit);
    }
}

// Whether one quarter of the file, in order of starts, matches at well under
// the rate of another: the mark of a film that was cut, or of a fit that
// settled between the lines of its two parts.
bool unevenly_matched(const std::vector<std::size_t>& order, const std::vector<bool>& matched) {
    std::size_t lowest = order.size();
    std::size_t highest = 0;
    for (std::size_t q = 0; q < 4; ++q) {
        std::size_t hits = 0;
        for (std::size_t p = q * order.size() / 4; p < (q + 1) * order.size() / 4; ++p)
            if (matched[order[p]]) ++hits;
        lowest = std::min(lowest, hits);
        highest = std::max(highest, hits);
    }
    return static_cast<double>(lowest) < kUnevenRate * static_cast<double>(highest);
}

// The best fit from maps searched on the whole file and, when that matches
// unevenly, on each half of it: when the film was cut, one half at least
// lies on a single line.
Fit best_fit(const std::vector<TimeInterval>& file, const SideEvents& file_events,
             const SideEvents& real_events) {
    Fit best;
    keep_best_fit(candidate_maps(file_events, real_events), file.size(), file_events, real_events, best);
    const std::vector<std::size_t> order = in_start_order(file);
    if (best.matched.empty() || !unevenly_matched(order, best.matched)) return best;
    const auto half = order.begin() + static_cast<std::ptrdiff_t>(order.size() / 2);
    for (const std::vector<std::size_t>& part :
         {std::vector<std::size_t>(order.begin(), half), std::vector<std::size_t>(half, order.end())})
        keep_best_fit(candidate_maps(side_events(file, part), real_events), file.size(), file_events,
                      real_events, best);
    return best;
}

void add_summary(SyncPoints& points, const std::vector<EventPair>& pairs) {
    std::vector<std::size_t> file_intervals;
    std::vector<std::size_t> real_intervals;
    std::vector<double> errors;
    for (const EventPair& p : pairs) {
        file_intervals.push_back(p.file_interval);
        real_intervals.push_back(p.real_interval);
        errors.push_back(std::abs(points.map(p.file) - p.real));
    }
    points.file_matched = distinct_count(std::move(file_intervals));
    points.real_matched = distinct_count(std::move(real_intervals));
    if (errors.empty()) return;
    points.largest_error = *std::max_element(errors.begin(), errors.end());
    const auto middle = errors.begin() + static_cast<std::ptrdiff_t>(errors.size() / 2);
    std::nth_element(errors.begin(), middle, errors.end());
    points.median_error = *middle;
}

}  // namespace

MatchOutcome find_sync_points(const std::vector<TimeInterval>& file, const std::vector<TimeInterval>& real) {
    if (file.size() < 2 || real.size() < 2) return {MatchRefusal::TooFew, {}};
    const SideEvents file_events = side_events(file);
    const SideEvents real_events = side_events(real);
    const Fit fit = best_fit(file, file_events, real_events);
    const auto matched = static_cast<double>(count_of(fit.matched));
    const auto smaller = static_cast<double>(std::min(file.size(), real.size()));
    if (fit.matched.empty() || matched < (kLeastShare + kSmallFileShare / std::sqrt(smaller)) * smaller ||
        matched < kLeastOverChance * chance_matches(file_events, real_events, fit.map) + kLeastBeyondChance)
        return {MatchRefusal::NoMatch, {}};

    SyncPoints points;
    points.map = fit.map;
    points.cut = find_map_break(file, real_events, fit.map, fit.matched);
    // The two points as far apart as the matched part allows.
    bool found = false;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (!fit.matched[i]) continue;
        if (points.cut && (file[i].start < points.cut->file_time) != points.cut->map_fits_earlier) continue;
        if (!found || file[i].start < file[points.first].start) points.first = i;
        if (!found || file[i].start > file[points.last].start) points.last = i;
        found = true;
    }
    if (!found || file[points.first].start >= file[points.last].start) return {MatchRefusal::NoMatch, {}};
    add_summary(points, fit.pairs);
    return {MatchRefusal::None, points};
}

}  // namespace cuewright
