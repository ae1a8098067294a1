#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace cuewright {

// The folder the window is to work in, for what the launcher was given:
// - nothing: the current folder;
// - a folder: that folder;
// - a file named subtitle.srt: its folder;
// - any other file, say "Episode 3.srt": the folder "Episode 3.cuewright"
//   beside it, made when missing, with the file copied in as subtitle.srt when
//   the folder has none. Nothing already there is overwritten and the given
//   file is only read.
// A file that is not named .srt and holds no time line is refused.
// Throws Failure, worded for the user, when the argument is missing,
// unreadable or no subtitle file, or the working folder cannot be made.
struct PreparedFolder {
    std::filesystem::path folder;
    // What the user must know although the folder is ready: the file given
    // changed after its copy was made, and the copy is what the window reads.
    std::string notice;
};
PreparedFolder prepare_working_folder(const std::optional<std::filesystem::path>& argument);

}  // namespace cuewright
