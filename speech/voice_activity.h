#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "speech/film_audio.h"

namespace webrtc {
class AudioProcessing;
class AudioFrame;
}  // namespace webrtc

namespace cuewright {

// The voice activity detector of the WebRTC audio processing library, frame
// by frame: a model of speech and of noise, each a mixture of Gaussians over
// the energy in six bands, that adapts to the film's noise as it goes.
class VoiceActivity {
public:
    VoiceActivity();
    ~VoiceActivity();
    VoiceActivity(const VoiceActivity&) = delete;
    VoiceActivity& operator=(const VoiceActivity&) = delete;

    // Whether the frame, the next 10 ms of the film, holds speech.
    bool is_speech(std::span<const std::int16_t, kFrameSamples> samples);

private:
    std::unique_ptr<webrtc::AudioProcessing> processing_;
    std::unique_ptr<webrtc::AudioFrame> frame_;
};

}  // namespace cuewright
