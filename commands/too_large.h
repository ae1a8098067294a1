#pragma once

#include <filesystem>

#include "core/messages/failure.h"

namespace cuewright {

// What a command reports when its input does not fit in memory (std::bad_alloc):
// "Format ran out of memory: subtitle.srt in /home/user/films is too large to
// format. ..." The command's outputs are left as they were.
Failure format_too_large(const std::filesystem::path& folder);
Failure build_too_large(const std::filesystem::path& folder);
Failure synchro_too_large(const std::filesystem::path& folder);

}  // namespace cuewright
