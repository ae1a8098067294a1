/*
 * Turns a list of intervals into two separately sorted event lists, one of starts and one of ends,
 * where each time keeps the index of its interval. Both overloads share one index sort; the one
 * for a subset sorts a copy and then translates the indices back.
 */
#include "core/matching/time_interval.h"

#include <algorithm>
#include <numeric>

namespace cuewright {

namespace {

EventTimes sorted_events(const std::vector<TimeInterval>& intervals, double TimeInterval::*edge) {
    std::vector<std::size_t> order(intervals.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so equal times keep their input order: starts 5, 2, 5 give the order 1, 0, 2.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return intervals[a].*edge < intervals[b].*edge; });
    EventTimes events;
    events.times.reserve(order.size());
    for (const std::size_t i : order) events.times.push_back(intervals[i].*edge);
    events.interval = std::move(order);
    return events;
}

}  // namespace

SideEvents side_events(const std::vector<TimeInterval>& intervals) {
    return {sorted_events(intervals, &TimeInterval::start), sorted_events(intervals, &TimeInterval::end)};
}

SideEvents side_events(const std::vector<TimeInterval>& intervals, const std::vector<std::size_t>& members) {
    std::vector<TimeInterval> part;
    part.reserve(members.size());
    for (const std::size_t m : members) part.push_back(intervals[m]);
    SideEvents events = side_events(part);
    // So far i counts within `part`: with members {4, 7}, position 1 becomes 7.
    for (std::size_t& i : events.starts.interval) i = members[i];
    for (std::size_t& i : events.ends.interval) i = members[i];
    return events;
}

}  // namespace cuewright
