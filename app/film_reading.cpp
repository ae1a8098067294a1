/*
 * Reads a film's speech through read_film_speech and returns its result unchanged, while a
 * callback keeps one progress line on standard error when that is a terminal.
 */
#include "app/film_reading.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "core/time/timecode.h"
#include "speech/film_speech.h"

namespace cuewright {

namespace {

// "00:12:34" of a count of seconds.
std::string clock(double seconds) {
    return Conv_hhmmss(static_cast<float>(std::floor(seconds))).substr(0, 8);
}

}  // namespace

std::optional<SpeechFrames> read_speech_for_command_line(const std::filesystem::path& film) {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    // Below zero means no line was printed yet; the first appears once 59 seconds are read, as 59
    // - (-1) reaches 60.
    double shown = -1.0;
    const auto progress = [&](double read, double length) {
        // About once a film minute: a line rewritten in place.
        if (!terminal || read - shown < 60.0) return true;
        shown = read;
        // Without a known length there is no percentage, which also avoids dividing by zero.
        if (length > 0.0)
            std::fprintf(stderr, "\rReading the film: %s of %s (%d %%) ", clock(read).c_str(),
                         clock(length).c_str(), int(std::min(100.0, read * 100.0 / length)));
        else
            std::fprintf(stderr, "\rReading the film: %s ", clock(read).c_str());
        return true;
    };
    auto speech = read_film_speech(film, progress);
    if (terminal && shown >= 0.0) std::fputs("\r\033[K", stderr);
    return speech;
}

}  // namespace cuewright
