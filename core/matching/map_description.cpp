#include "core/matching/map_description.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/matching/frame_rates.h"

namespace cuewright {

namespace {

// `decimals` places, "." as the point whatever the locale.
std::string fixed(double value, int decimals) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return {buffer.data(), result.ptr};
}

}  // namespace

std::string map_description(double scale, double offset) {
    std::string text = "scale " + fixed(scale, 6);
    if (const auto change = frame_rate_change(scale))
        text += " (" + std::string(change->from.name) + " to " + std::string(change->to.name) + " fps)";
    // A sign always, and none before an offset that rounds to zero.
    const std::string magnitude = fixed(std::abs(offset), 3);
    const bool zero = magnitude.find_first_not_of("0.") == std::string::npos;
    return text + ", offset " + (zero ? "" : offset < 0 ? "-" : "+") + magnitude + " s";
}

}  // namespace cuewright
