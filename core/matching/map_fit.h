#pragma once

#include <cstddef>
#include <vector>

#include "core/matching/time_interval.h"

namespace cuewright {

// A file event paired with the real event of the same kind nearest to it
// under a map.
struct EventPair {
    double file = 0.0;
    double real = 0.0;
    std::size_t file_interval = 0;
    std::size_t real_interval = 0;
    bool start = true;  // a pair of starts, else of ends
};

// The largest distance at which two events are still taken for the same
// moment once the map is fitted: a reference's starts and ends stray by up
// to a fifth of a second from the film's, and the file's may too.
constexpr double kMatchTolerance = 0.4;

// Starts paired with starts and ends with ends, each event in at most one
// pair: the nearest real event within `tolerance` of the mapped file event,
// kept only when no other file event lies nearer to that real event.
std::vector<EventPair> paired_events(const SideEvents& file, const SideEvents& real, const LinearMap& map,
                                     double tolerance);

// The map refitted by least squares on the pairs it makes, again and again
// with a narrowing tolerance down to kMatchTolerance, so that pairs that
// were wrong under the rough map drop out; the last rounds fit the starts
// alone, where two subtitle files of one film agree best. With `fixed_scale`
// only the offset is fitted.
LinearMap fitted_map(const SideEvents& file, const SideEvents& real, LinearMap map, bool fixed_scale);

}  // namespace cuewright
