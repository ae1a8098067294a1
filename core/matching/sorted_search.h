#pragma once

#include <algorithm>
#include <vector>

namespace cuewright {

using TimeIterator = std::vector<double>::const_iterator;

// The first time not below `value` in the sorted [from, end), found by steps
// that double from `from`: the searches of the matching walk forward through
// the times, usually by a few places.
inline TimeIterator gallop_lower_bound(TimeIterator from, TimeIterator end, double value) {
    std::ptrdiff_t step = 1;
    while (step < end - from && from[step] < value) {
        from += step;
        step *= 2;
    }
    return std::lower_bound(from, from + std::min(step, end - from), value);
}

}  // namespace cuewright
