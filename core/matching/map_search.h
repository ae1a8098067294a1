#pragma once

#include <vector>

#include "core/matching/time_interval.h"

namespace cuewright {

// The scales a search considers: a film played up to a tenth faster or slower.
constexpr double kLowestScale = 0.9;
constexpr double kHighestScale = 1.1;

// Maps roughly right for the whole file, best first: each puts the file's
// events within about a second of the real side's events of the same kind
// over the whole length of the file, if the two sides match at all. They are
// found coarse to fine: a cross-correlation of the two sides' event densities
// over every scale and offset, then ever narrower searches around the best.
std::vector<LinearMap> candidate_maps(const SideEvents& file, const SideEvents& real);

// The same for a file whose scale is known: the offsets alone are searched.
std::vector<LinearMap> candidate_offsets(const SideEvents& file, const SideEvents& real, double scale);

}  // namespace cuewright
