#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/time/sync_texts.h"

namespace cuewright {

// Two sync points found between sous-titres.srt and a subtitle file already
// in time with the film.
struct PointsResult {
    // REAL_START FILE_START REAL_END FILE_END, as Synchro takes them: the file
    // times are the starts of two subtitles of sous-titres.srt as written, the
    // real times their fitted real times, to the millisecond.
    SyncTexts texts;
    // Those two subtitles' numbers in sous-titres.srt, counted from 1.
    std::size_t first_subtitle = 0;
    std::size_t last_subtitle = 0;
    // How many subtitles of each file matched, how well, and the map.
    std::string summary;
    // Empty when one straight line fits the whole film; otherwise where the
    // fit breaks and which part the points fit.
    std::string warning;
};

// Matches the subtitles of sous-titres.srt in `folder` with those of
// `reference` by their timing alone (the texts may be in any language), both
// read as Format reads a subtitle file. Throws Failure naming the file when
// either cannot be read, holds fewer than two subtitles, or the two do not
// match (another film, another cut). Writes nothing.
PointsResult points_command(const std::filesystem::path& folder, const std::filesystem::path& reference);

}  // namespace cuewright
