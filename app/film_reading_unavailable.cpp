/*
 * Implements the reading as a plain refusal: whatever the path, it reads nothing and throws a
 * Failure that names the film.
 */
#include "app/film_reading.h"

#include "core/messages/failure.h"

namespace cuewright {

std::optional<SpeechFrames> read_speech_for_command_line(const std::filesystem::path& film) {
    throw Failure({"Cannot read the film ", path_part(film),
                   ": this cuewright-cli is built without the speech detector. Use the Linux cuewright-cli, "
                   "or take the real times from a player."});
}

}  // namespace cuewright
