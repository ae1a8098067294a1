// Timecode reading on arbitrary text: any text gives a value at the fixed
// positions, a finite one writes back as a 12-character timecode, a text
// read as a time agrees with what its fault says, and a time line's times
// keep what follows them inside the line.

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
    const auto time = read_timecode(text);
    if (time.has_value() != (timecode_fault(text) == TimecodeFault::None)) std::abort();
    if (time && std::isfinite(*time)) Conv_hhmmss(*time);
    const auto line = read_time_line(text);
    if (line && line->kept_from > text.size()) std::abort();
    return 0;
}
