#pragma once

#include <filesystem>

#include "commands/found_points.h"

namespace cuewright {

// Matches the subtitles of sous-titres.srt in `folder` with those of
// `reference` by their timing alone (the texts may be in any language), both
// read as Format reads a subtitle file. Throws Failure naming the file when
// either cannot be read, holds fewer than two subtitles, or the two do not
// match (another film, another cut). Writes nothing.
PointsResult points_command(const std::filesystem::path& folder, const std::filesystem::path& reference);

}  // namespace cuewright
