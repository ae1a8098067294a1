#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/matching/speech_frames.h"
#include "core/time/sync_texts.h"

namespace cuewright {

// Two sync points found between sous-titres.srt and the speech of the film.
struct FilmPoints {
    // REAL_START FILE_START REAL_END FILE_END, as Synchro takes them: the file
    // times are the starts of two subtitles of sous-titres.srt as written, the
    // real times their fitted real times, to the millisecond.
    SyncTexts texts;
    // Those two subtitles' numbers in sous-titres.srt, counted from 1.
    std::size_t first_subtitle = 0;
    std::size_t last_subtitle = 0;
    // How many subtitles met a start of speech, how well, against chance,
    // and the map.
    std::string summary;
    // Empty when one straight line fits the whole film; otherwise where the
    // fit breaks and which part the points fit.
    std::string warning;
};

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
std::optional<FilmPoints> film_points_command(const std::filesystem::path& folder,
                                              const std::filesystem::path& film,
                                              const SpeechReading& read_speech);

}  // namespace cuewright
