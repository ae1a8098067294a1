/*
 * Turns a text such as 23.976:25 into sync texts by looking up both sides among the known frame
 * rates.
 */
#include "commands/frame_rate_points.h"

#include <string>

#include "core/matching/frame_rates.h"
#include "core/messages/failure.h"

namespace cuewright {

SyncTexts frame_rate_points(std::string_view old_and_new) {
    const std::size_t colon = old_and_new.find(':');
    const auto from = frame_rate_named(old_and_new.substr(0, colon));
    // Without a colon there is no new rate; npos + 1 would wrap to 0 and read the whole text a
    // second time.
    const auto to =
        colon == std::string_view::npos ? std::nullopt : frame_rate_named(old_and_new.substr(colon + 1));
    if (!from || !to || from->name == to->name) {
        std::string rates;
        for (const FrameRate& rate : kFrameRates)
            rates += (rates.empty() ? "" : ", ") + std::string(rate.name);
        throw Failure("--fps takes the old and the new frame rate as OLD:NEW, two different rates of " +
                      rates + " (for instance 23.976:25), not \"" + std::string(old_and_new) + "\".");
    }
    return frame_rate_sync_texts({*from, *to});
}

}  // namespace cuewright
