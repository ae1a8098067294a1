#include "core/matching/map_description.h"

#include "core/matching/frame_rates.h"
#include "core/text/numbers.h"

namespace cuewright {

std::string map_description(double scale, double offset) {
    std::string text = "scale " + fixed_text(scale, 6);
    if (const auto change = frame_rate_change(scale))
        text += " (" + std::string(change->from.name) + " to " + std::string(change->to.name) + " fps)";
    // A sign always, but none before an offset that rounds to zero.
    const std::string shift = fixed_text(offset, 3);
    const bool zero = shift.find_first_not_of("0.") == std::string::npos;
    return text + ", offset " + (zero || shift.front() == '-' ? "" : "+") + shift + " s";
}

}  // namespace cuewright
