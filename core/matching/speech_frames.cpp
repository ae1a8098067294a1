/*
 * Keeps a running total of speech frames, so a stretch's speech is the difference of two entries;
 * add() holds a run of speech back until silence or finish() ends it and its length is known.
 */
#include "core/matching/speech_frames.h"

#include <algorithm>

namespace cuewright {

namespace {

constexpr std::size_t kShortestSpeech = 10;

}  // namespace

void SpeechFrames::append(bool speech, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) before_.push_back(before_.back() + (speech ? 1U : 0U));
}

void SpeechFrames::add(bool speech) {
    if (speech) {
        ++running_;
        return;
    }
    finish();
    append(false, 1);
}

void SpeechFrames::finish() {
    // A run too short is appended as silence rather than dropped, so later frames keep their
    // times.
    append(running_ >= kShortestSpeech, running_);
    running_ = 0;
}

double SpeechFrames::seconds() const {
    return double(count()) * kSpeechFrameSeconds;
}

std::uint32_t SpeechFrames::speech_between(std::ptrdiff_t from, std::ptrdiff_t to) const {
    const auto last = std::ptrdiff_t(count());
    from = std::clamp<std::ptrdiff_t>(from, 0, last);
    // A reversed range becomes empty, so the unsigned subtraction cannot wrap.
    to = std::clamp<std::ptrdiff_t>(to, from, last);
    return before_[std::size_t(to)] - before_[std::size_t(from)];
}

std::vector<double> SpeechFrames::onsets(std::size_t silence) const {
    // Speech that lasts: most of the next 300 ms.
    constexpr std::ptrdiff_t kLasting = 30;
    const auto quiet = std::ptrdiff_t(silence);
    std::vector<double> found;
    const auto frames = std::ptrdiff_t(count());
    for (std::ptrdiff_t k = quiet; k < frames; ++k) {
        // At least 18 of the 30 frames from k must be speech; clipping rules out starts in the
        // last 17 frames.
        if (speech_between(k, k + 1) == 1 && speech_between(k - 1, k) == 0 &&
            speech_between(k - quiet, k) == 0 &&
            std::ptrdiff_t(speech_between(k, k + kLasting)) * 5 >= kLasting * 3)
            found.push_back(double(k) * kSpeechFrameSeconds);
    }
    return found;
}

}  // namespace cuewright
