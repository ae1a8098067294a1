#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "core/matching/time_interval.h"

namespace cuewright {

// Where one straight line stops fitting: the offset steps (a cut, an ad
// break) between the two parts of the file.
struct MapBreak {
    double file_time = 0.0;        // start of the first subtitle of the later part
    double step = 0.0;             // the later part's offset minus the earlier part's, seconds
    bool map_fits_earlier = true;  // which part the found map and its points fit
};

// Two sync points found by matching a file's intervals with intervals in
// real time (a subtitle in time with the film, or the film's speech).
struct SyncPoints {
    LinearMap map;                 // fitted on the paired starts and ends
    std::size_t first = 0;         // the earliest and the latest file interval whose
    std::size_t last = 0;          // start pairs with a real start
    std::size_t file_matched = 0;  // file intervals with a start or an end paired
    std::size_t real_matched = 0;  // the same on the real side
    double largest_error = 0.0;    // over the paired events after the fit, seconds
    double median_error = 0.0;
    std::optional<MapBreak> cut;
};

enum class MatchRefusal {
    None,
    TooFew,   // fewer than two intervals on a side
    NoMatch,  // no map lines up clearly more than chance would
};

struct MatchOutcome {
    MatchRefusal refusal = MatchRefusal::None;
    SyncPoints points;  // when refusal is None
};

// Matches the two sides by their timing alone: the texts play no part, so
// the real side may be in any language, or no text at all. Either side may
// lack intervals the other has, join two into one or split one in two, and
// its times may stray by a fifth of a second; the map may scale by 0.9 to 1.1
// and shift by many minutes.
MatchOutcome find_sync_points(const std::vector<TimeInterval>& file, const std::vector<TimeInterval>& real);

}  // namespace cuewright
