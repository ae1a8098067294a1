#pragma once

#include <filesystem>
#include <string_view>

#include "core/failure.h"

namespace cuewright {

// A failure on one working file, worded for the user:
// "Cannot open subtitle.srt in /home/user/films: no such file. <advice>"
Failure file_error(std::string_view action, std::string_view name,
                   const std::filesystem::path& folder, int error_number,
                   std::string_view advice);

}  // namespace cuewright
