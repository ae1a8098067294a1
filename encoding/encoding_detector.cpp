#include "encoding/encoding_detector.h"

#include <uchardet.h>

#include <algorithm>

namespace cuewright {

namespace {

// Whether `bytes` is well-formed UTF-8: no overlong form, no surrogate,
// nothing past U+10FFFF. A sequence cut off at the end passes when `cut`.
bool is_utf8(std::string_view bytes, bool cut) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        unsigned char low = 0x80;  // the range of the byte after the lead
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else if (lead >= 0x80) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k == bytes.size()) return cut;
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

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
    utf8_ = utf8_ && is_utf8(bytes.substr(0, taken), taken < bytes.size());
    seen_ += taken;
    return seen_ < kEnoughBytes;
}

std::string EncodingDetector::encoding() {
    uchardet_data_end(handle_->detector);
    std::string name = uchardet_get_charset(handle_->detector);
    // ASCII is read the same in every encoding the program meets.
    if (name == "ASCII" || name.empty()) return {};
    return utf8_ ? "UTF-8" : name;
}

}  // namespace cuewright
