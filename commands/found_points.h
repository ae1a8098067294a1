#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/matching/sync_points.h"
#include "core/subtitles/subtitle_times.h"
#include "core/time/sync_texts.h"

namespace cuewright {

// Two sync points found for sous-titres.srt, from a subtitle file in time
// with the film or from the film's speech.
struct PointsResult {
    // REAL_START FILE_START REAL_END FILE_END, as Synchro takes them: the file
    // times are the starts of two subtitles of sous-titres.srt as written, the
    // real times their fitted real times, to the millisecond.
    SyncTexts texts;
    // Those two subtitles' numbers in sous-titres.srt, counted from 1.
    std::size_t first_subtitle = 0;
    std::size_t last_subtitle = 0;
    // How many subtitles of each side matched, how well, and the map.
    std::string summary;
    // Empty when one straight line fits the whole film; otherwise where the
    // fit breaks and which part the points fit.
    std::string warning;
};

// The subtitles of sous-titres.srt in `folder` as times, read as Format
// reads a subtitle file. Throws Failure when it cannot be read or holds
// fewer than two subtitles with a time line.
SubtitleTimes sous_titres_times(const std::filesystem::path& folder);

// The result of `points` matched on `file`, with its summary.
PointsResult found_points(const SubtitleTimes& file, const SyncPoints& points, std::string summary);

// "12 ms", for the errors a summary gives.
std::string milliseconds(double seconds);

}  // namespace cuewright
