// The number parser on arbitrary text, and the number writers on what it
// reads: no crash, and the written texts read back as numbers.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/text/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace cuewright;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double value = leading_number(text);
    if (std::isnan(value)) std::abort();
    if (!std::isfinite(value)) return 0;
    for (const int digits : {7, 15}) {
        const std::string written = number_text(value, digits);
        const double back = leading_number(written);
        if (!std::isfinite(back) || (value != 0 && (back > 0) != (value > 0) && back != 0)) std::abort();
    }
    digit_pattern(value, DigitPattern::Whole);
    digit_pattern(value, DigitPattern::Thousandths);
    return 0;
}
