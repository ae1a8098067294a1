#pragma once

#include <filesystem>
#include <optional>

#include "core/matching/speech_frames.h"

namespace cuewright {

// The film's speech for cuewright-cli, with the reading's progress on
// standard error when that is a terminal. Throws Failure naming the film;
// a build without the speech library says it cannot read films. Always a
// value: the command line is stopped by its signals.
std::optional<SpeechFrames> read_speech_for_command_line(const std::filesystem::path& film);

}  // namespace cuewright
