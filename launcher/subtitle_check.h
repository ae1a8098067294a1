#pragma once

#include <filesystem>

namespace cuewright {

// Throws Failure, worded for the user, unless `file` can hold subtitles: its
// name ends in ".srt" (in any case), or a SubRip time line is among the lines
// of its first kilobytes (read as Format reads them, so a UTF-16 file with a
// byte order mark counts). So a video or a picture given by mistake is
// refused before a working folder is made for it.
void check_subtitle_file(const std::filesystem::path& file);

}  // namespace cuewright
