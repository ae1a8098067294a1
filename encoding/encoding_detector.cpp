#include "encoding/encoding_detector.h"

#include <uchardet.h>

#include <algorithm>

namespace cuewright {

struct EncodingDetector::Handle {
    uchardet_t detector = uchardet_new();
    ~Handle() { uchardet_delete(detector); }
};

EncodingDetector::EncodingDetector() : handle_(std::make_unique<Handle>()) {}

EncodingDetector::~EncodingDetector() = default;

bool EncodingDetector::add(std::string_view bytes) {
    if (seen_ >= kEnoughBytes) return false;
    const std::size_t taken = std::min(bytes.size(), kEnoughBytes - seen_);
    uchardet_handle_data(handle_->detector, bytes.data(), taken);
    seen_ += taken;
    return seen_ < kEnoughBytes;
}

std::string EncodingDetector::encoding() {
    uchardet_data_end(handle_->detector);
    std::string name = uchardet_get_charset(handle_->detector);
    // ASCII is read the same in every encoding the program meets.
    return name == "ASCII" ? std::string() : name;
}

}  // namespace cuewright
