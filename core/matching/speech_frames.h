#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cuewright {

// The unit of speech detection, 10 ms of sound.
inline constexpr double kSpeechFrameSeconds = 0.01;

// Where the film's speech is, 10 ms frame by 10 ms frame, held as the count
// of speech frames before each frame: four bytes a frame (a two-hour film
// has 720,000), and the speech in any stretch in two look-ups.
// Stretches of speech shorter than 100 ms are taken for noise or music and
// held as silence.
class SpeechFrames {
public:
    // The detector's verdict on the next frame.
    void add(bool speech);
    // After the last frame.
    void finish();

    std::size_t count() const { return before_.size() - 1; }
    double seconds() const;

    // Speech frames among frames [from, to), both clipped to the film.
    std::uint32_t speech_between(std::ptrdiff_t from, std::ptrdiff_t to) const;

    // The times at which speech starts after a silence of `silence` frames
    // or more and goes on for most of the next few frames, in seconds.
    std::vector<double> onsets(std::size_t silence) const;

private:
    void append(bool speech, std::size_t frames);

    std::vector<std::uint32_t> before_{0};
    std::size_t running_ = 0;  // speech frames not yet appended
};

}  // namespace cuewright
