#pragma once

#include <filesystem>
#include <optional>

namespace cuewright {

// The folder the window is to work in, for what the launcher was given:
// - nothing: the current folder;
// - a folder: that folder;
// - a file named subtitle.srt: its folder;
// - any other file, say "Episode 3.srt": the folder "Episode 3.cuewright"
//   beside it, made when missing, with the file copied in as subtitle.srt when
//   the folder has none. Nothing already there is overwritten and the given
//   file is only read.
// Throws Failure, worded for the user, when the argument is missing or
// unreadable or the working folder cannot be made.
std::filesystem::path prepare_working_folder(const std::optional<std::filesystem::path>& argument);

}  // namespace cuewright
