#pragma once

#include <cstddef>
#include <vector>

#include "core/matching/speech_frames.h"
#include "core/matching/sync_points.h"
#include "core/matching/time_interval.h"

namespace cuewright {

// Subtitles matched with the film's speech, and how well.
struct SpeechMatch {
    MatchRefusal refusal = MatchRefusal::None;
    // The map, fitted on the subtitles' starts paired with starts of speech;
    // the earliest and the latest paired subtitle; pairs counted on both
    // sides (one start of speech to one subtitle); the errors of the pairs.
    SyncPoints points;
    // The subtitles that fall within the film under the map, and the starts
    // of speech the film holds.
    std::size_t within_film = 0;
    std::size_t speech_starts = 0;
    // The share of those subtitles whose start met a start of speech, and
    // the share that maps some seconds off meet: what chance alone gives.
    double share = 0.0;
    double chance = 0.0;
};

// Aligns subtitles (in file time) with the film's speech. For each common
// ratio of frame rates, the offset under which the subtitles lie most over
// speech and least over silence is searched over ten minutes either way;
// the subtitles' starts then settle it against the starts of speech nearest
// them, and a least-squares fit on those pairs gives the map. Refused as
// NoMatch when the pairs are too few, too small a share, or not clearly
// more than chance gives; TooFew with fewer than two subtitles.
SpeechMatch match_speech(const std::vector<TimeInterval>& subtitles, const SpeechFrames& speech);

}  // namespace cuewright
