#pragma once

#include <optional>
#include <vector>

#include "core/matching/map_fit.h"
#include "core/matching/sync_points.h"
#include "core/matching/time_interval.h"

namespace cuewright {

// Which file intervals have their start paired with a real start under a
// map. Starts are what the matching is judged by: the sync points are
// starts, and two subtitle files of one film agree on when a line begins far
// more than on how long it stays.
std::vector<bool> start_matched(std::size_t file_count, const std::vector<EventPair>& pairs);

// How many intervals chance alone matches so: the count of start-matched
// intervals averaged over maps shifted away from `map` by tens of seconds.
double chance_matches(const SideEvents& file, const SideEvents& real, const LinearMap& map);

// Whether the matched file intervals `matched` (under the fitted map) fill
// one part of the file but not the other, and the other part matches the
// real side under a map of the same scale shifted by a second or more.
std::optional<MapBreak> find_map_break(const std::vector<TimeInterval>& file, const SideEvents& real,
                                       const LinearMap& map, const std::vector<bool>& matched);

}  // namespace cuewright
