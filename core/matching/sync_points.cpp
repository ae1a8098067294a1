#include "core/matching/sync_points.h"

#include <algorithm>
#include <cmath>

#include "core/matching/map_break.h"
#include "core/matching/map_fit.h"
#include "core/matching/map_search.h"

namespace cuewright {

namespace {

// A match must pair this share of the smaller side's intervals, start and
// end alike, and many times what chance pairs under a shifted map.
constexpr double kLeastShare = 0.3;
constexpr double kLeastOverChance = 4.0;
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

// Of the candidates, the fit that matches the most intervals start and end.
Fit best_fit(const std::vector<TimeInterval>& file, const SideEvents& file_events, const SideEvents& real_events) {
    Fit best;
    std::size_t best_count = 0;
    for (const LinearMap& candidate : candidate_maps(file_events, real_events)) {
        Fit fit;
        fit.map = fitted_map(file_events, real_events, candidate, false);
        fit.pairs = paired_events(file_events, real_events, fit.map, kMatchTolerance);
        fit.matched = well_matched(file.size(), fit.pairs);
        const std::size_t count = count_of(fit.matched);
        if (best.matched.empty() || count > best_count) {
            best_count = count;
            best = std::move(fit);
        }
    }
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
    if (fit.matched.empty() || matched < kLeastShare * smaller ||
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
