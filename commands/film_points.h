#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "commands/found_points.h"
#include "core/matching/speech_frames.h"

namespace cuewright {

// Reads the speech of `film`; no value when the user stopped it.
using SpeechReading = std::function<std::optional<SpeechFrames>(const std::filesystem::path& film)>;

// The way the program reads a film's speech, given at its start
// (cuewright-cli's, which on Windows says it cannot): the engine itself
// links no audio library.
void set_film_speech_reading(SpeechReading reading);
const SpeechReading& film_speech_reading();

// Aligns the subtitles of sous-titres.srt in `folder` with the speech of
// `film`, read by `read_speech` once sous-titres.srt has been read, so a
// missing input is told before the film is read. Throws Failure when
// sous-titres.srt cannot be read or holds fewer than two subtitles, when the
// film cannot be read, or when no clear match is found; no value when the
// reading was stopped. Writes nothing.
std::optional<PointsResult> film_points_command(const std::filesystem::path& folder,
                                                const std::filesystem::path& film,
                                                const SpeechReading& read_speech);

}  // namespace cuewright
