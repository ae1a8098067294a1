#pragma once

#include <cstddef>
#include <filesystem>

#include "core/work_state.h"

namespace cuewright {

struct FormatResult {
    std::size_t subtitles = 0;  // subtitles this run recognised
};

// Splits subtitle.srt of `folder` into subtitle.txt and subtitle.dat and
// fills the two tables of `state`. Throws Failure; a failed run leaves both
// outputs and the work state as they were.
FormatResult format_command(WorkState& state, const std::filesystem::path& folder);

}  // namespace cuewright
