// Timecode reading on arbitrary text: any text gives a value, a finite one
// writes back as a 12-character timecode, and a time line splits into two
// parts of at most 12 characters.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/time/timecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cuewright;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float seconds = Conv_Single(text);
    if (std::isfinite(seconds) && Conv_hhmmss(seconds).size() != 12) std::abort();
    const auto parts = Split_Times(text);
    if (parts.start.size() > 12 || parts.end.size() > 12) std::abort();
    if (std::isfinite(Conv_Single(parts.start))) Conv_hhmmss(Conv_Single(parts.start));
    return 0;
}
