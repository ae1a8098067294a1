#include "speech/voice_activity.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

#include <algorithm>
#include <stdexcept>

namespace cuewright {

VoiceActivity::VoiceActivity()
    : processing_(webrtc::AudioProcessing::Create()), frame_(std::make_unique<webrtc::AudioFrame>()) {
    // Only the detector runs: no echo, gain or noise processing. A moderate
    // likelihood keeps music and noise mostly out, and quiet words in.
    webrtc::VoiceDetection& detector = *processing_->voice_detection();
    if (detector.Enable(true) != 0 ||
        detector.set_likelihood(webrtc::VoiceDetection::kVeryLowLikelihood) != 0 ||
        detector.set_frame_size_ms(10) != 0)
        throw std::runtime_error("the voice activity detector cannot be set up");
}

VoiceActivity::~VoiceActivity() = default;

bool VoiceActivity::is_speech(std::span<const std::int16_t, kFrameSamples> samples) {
    frame_->sample_rate_hz_ = kSampleRate;
    frame_->num_channels_ = 1;
    frame_->samples_per_channel_ = kFrameSamples;
    std::copy(samples.begin(), samples.end(), frame_->data_);
    if (processing_->ProcessStream(frame_.get()) != 0) return false;
    return processing_->voice_detection()->stream_has_voice();
}

}  // namespace cuewright
