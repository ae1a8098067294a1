#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "core/matching/speech_frames.h"

namespace cuewright {

// The film's sound as the ffmpeg program decodes it: its first audio track,
// 16 kHz, mono, 16-bit samples, read through a pipe, never a file.
inline constexpr int kSampleRate = 16000;
// One frame, kSpeechFrameSeconds of sound.
inline constexpr std::size_t kFrameSamples = 160;

struct FilmListener {
    // Every whole frame in order.
    std::function<void(std::span<const std::int16_t, kFrameSamples>)> frame;
    // Now and then: the seconds read and the film's length (0 when ffmpeg
    // did not say). False stops the reading.
    std::function<bool(double read, double length)> progress;
};

// Decodes `film` to its end and hands its frames to `listener`; false when
// the listener stopped it. Throws Failure, naming the film, when ffmpeg is
// not installed, the film cannot be read or has no audio track.
bool read_film_audio(const std::filesystem::path& film, const FilmListener& listener);

}  // namespace cuewright
