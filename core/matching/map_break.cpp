#include "core/matching/map_break.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "core/matching/map_search.h"

namespace cuewright {

namespace {

// Far enough from the fitted map that nothing it pairs is paired again,
// and not multiples of one another, so a regular rhythm in the speech
// cannot line up with all of them.
constexpr double kChanceShifts[] = {-47.3, -29.1, -13.7, 13.1, 31.3, 53.9};
// A step below a second is lost in the strays of the times themselves.
constexpr double kSmallestStep = 1.0;
constexpr std::size_t kSmallestPart = 5;
constexpr double kLeastPartMatches = 10.0;

std::size_t interval_count(const SideEvents& side) {
    std::size_t count = 0;
    for (const std::size_t i : side.starts.interval) count = std::max(count, i + 1);
    return count;
}

std::size_t count_of(const std::vector<bool>& flags) {
    return static_cast<std::size_t>(std::count(flags.begin(), flags.end(), true));
}

// The log-likelihood of `hits` successes in `n` trials at their own rate.
double log_likelihood(double hits, double n) {
    if (hits <= 0.0 || hits >= n) return 0.0;
    const double p = hits / n;
    return hits * std::log(p) + (n - hits) * std::log(1.0 - p);
}

// Where the file's intervals, in order of their starts, split best into a
// part that matches at one rate and a part that matches at another.
std::size_t change_point(const std::vector<bool>& in_order) {
    const std::size_t n = in_order.size();
    std::vector<double> hits(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) hits[i + 1] = hits[i] + (in_order[i] ? 1.0 : 0.0);
    std::size_t best = 0;
    double best_likelihood = -std::numeric_limits<double>::infinity();
    for (std::size_t k = kSmallestPart; k + kSmallestPart <= n; ++k) {
        const double likelihood = log_likelihood(hits[k], static_cast<double>(k)) +
                                  log_likelihood(hits[n] - hits[k], static_cast<double>(n - k));
        if (likelihood > best_likelihood) {
            best_likelihood = likelihood;
            best = k;
        }
    }
    return best;
}

// Which file intervals have their start and their end paired with one and
// the same real interval.
std::vector<bool> both_matched(std::size_t file_count, const std::vector<EventPair>& pairs) {
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> start_partner(file_count, kNone);
    for (const EventPair& p : pairs)
        if (p.start) start_partner[p.file_interval] = p.real_interval;
    std::vector<bool> flags(file_count, false);
    for (const EventPair& p : pairs)
        if (!p.start && start_partner[p.file_interval] == p.real_interval) flags[p.file_interval] = true;
    return flags;
}

// The start of the first interval of the later part, now that both parts'
// maps are known: the place in the file's order where the most intervals
// before it match the earlier map and the most from it on match the later.
double cut_start(const std::vector<TimeInterval>& file, const std::vector<std::size_t>& order,
                 const std::vector<bool>& earlier, const std::vector<bool>& later) {
    const std::size_t n = order.size();
    long balance = 0;
    for (std::size_t p = 0; p < n; ++p) balance += later[order[p]] ? 1 : 0;
    long best_balance = balance;
    std::size_t cut = 0;
    for (std::size_t p = 0; p < n; ++p) {
        balance += (earlier[order[p]] ? 1 : 0) - (later[order[p]] ? 1 : 0);
        if (balance > best_balance) {
            best_balance = balance;
            cut = p + 1;
        }
    }
    while (cut < n && !later[order[cut]]) ++cut;
    return file[order[std::min(cut, n - 1)]].start;
}

}  // namespace

std::vector<bool> start_matched(std::size_t file_count, const std::vector<EventPair>& pairs) {
    std::vector<bool> flags(file_count, false);
    for (const EventPair& p : pairs)
        if (p.start) flags[p.file_interval] = true;
    return flags;
}

double chance_matches(const SideEvents& file, const SideEvents& real, const LinearMap& map) {
    const std::size_t count = interval_count(file);
    double total = 0.0;
    for (const double shift : kChanceShifts) {
        const LinearMap shifted{map.scale, map.offset + shift};
        total += static_cast<double>(
            count_of(start_matched(count, paired_events(file, real, shifted, kMatchTolerance))));
    }
    return total / static_cast<double>(std::size(kChanceShifts));
}

std::optional<MapBreak> find_map_break(const std::vector<TimeInterval>& file, const SideEvents& real,
                                       const LinearMap& map, const std::vector<bool>& matched) {
    const std::size_t n = file.size();
    if (n < 2 * kSmallestPart) return std::nullopt;
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return file[a].start < file[b].start; });
    std::vector<bool> in_order(n);
    for (std::size_t p = 0; p < n; ++p) in_order[p] = matched[order[p]];
    const std::size_t k = change_point(in_order);
    if (k == 0) return std::nullopt;
    const auto hits_before = static_cast<double>(
        std::count(in_order.begin(), in_order.begin() + static_cast<std::ptrdiff_t>(k), true));
    const double hits_after = static_cast<double>(count_of(in_order)) - hits_before;
    const double rate_before = hits_before / static_cast<double>(k);
    const double rate_after = hits_after / static_cast<double>(n - k);
    const bool map_fits_earlier = rate_before > rate_after;
    const double high_rate = std::max(rate_before, rate_after);
    if (std::min(rate_before, rate_after) >= 0.5 * high_rate) return std::nullopt;

    const std::size_t from = map_fits_earlier ? k : 0;
    const std::size_t to = map_fits_earlier ? n : k;
    const std::vector<std::size_t> members(order.begin() + static_cast<std::ptrdiff_t>(from),
                                           order.begin() + static_cast<std::ptrdiff_t>(to));
    const SideEvents part = side_events(file, members);
    for (const LinearMap& candidate : candidate_offsets(part, real, map.scale)) {
        const LinearMap other = fitted_map(part, real, candidate, true);
        const std::vector<bool> other_matched =
            start_matched(n, paired_events(part, real, other, kMatchTolerance));
        const auto hits = static_cast<double>(count_of(other_matched));
        const double step = map_fits_earlier ? other.offset - map.offset : map.offset - other.offset;
        // The other part is searched over every offset, so it must match
        // about as well as the fitted part does, and more than a handful.
        if (hits < kLeastPartMatches || hits < 0.5 * high_rate * static_cast<double>(members.size()) ||
            hits < 3.0 * chance_matches(part, real, other) + 3.0 || std::abs(step) < kSmallestStep)
            continue;
        // Where the two parts meet is told by the intervals whose start and
        // end both match under one map, which chance gives far more rarely
        // than a start.
        const SideEvents whole = side_events(file);
        const std::vector<bool> under_map = both_matched(n, paired_events(whole, real, map, kMatchTolerance));
        const std::vector<bool> under_other =
            both_matched(n, paired_events(whole, real, other, kMatchTolerance));
        const std::vector<bool>& earlier = map_fits_earlier ? under_map : under_other;
        const std::vector<bool>& later = map_fits_earlier ? under_other : under_map;
        return MapBreak{cut_start(file, order, earlier, later), step, map_fits_earlier};
    }
    return std::nullopt;
}

}  // namespace cuewright
