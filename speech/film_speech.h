#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "core/matching/speech_frames.h"

namespace cuewright {

// Where the film's speech is: its sound decoded by ffmpeg, each 10 ms frame
// judged by the voice activity detector. `progress` is told now and then the
// seconds read and the film's length (0 when unknown) and may stop the
// reading by returning false: then no value. Throws Failure naming the film.
std::optional<SpeechFrames> read_film_speech(const std::filesystem::path& film,
                                             const std::function<bool(double read, double length)>& progress);

}  // namespace cuewright
