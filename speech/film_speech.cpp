/*
 * Judges each decoded frame and records the verdict in film order, which matters because the
 * detector adapts as it goes.
 */
#include "speech/film_speech.h"

#include "speech/film_audio.h"
#include "speech/voice_activity.h"

namespace cuewright {

std::optional<SpeechFrames> read_film_speech(
    const std::filesystem::path& film, const std::function<bool(double read, double length)>& progress) {
    // A new detector for each film, so noise learnt from one does not colour the next.
    VoiceActivity detector;
    SpeechFrames speech;
    const FilmListener listener{[&](std::span<const std::int16_t, kFrameSamples> frame) {
                                    speech.add(detector.is_speech(frame));
                                },
                                progress};
    if (!read_film_audio(film, listener)) return std::nullopt;
    speech.finish();
    return speech;
}

}  // namespace cuewright
