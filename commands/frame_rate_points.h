#pragma once

#include <string_view>

#include "core/time/sync_texts.h"

namespace cuewright {

// The four sync texts for re-timing subtitles of a film at OLD frames a
// second to one at NEW, given as "OLD:NEW" ("23.976:25"); each rate one of
// 23.976, 24, 25, 29.97 and 30. Throws Failure saying what is wrong with the
// text.
SyncTexts frame_rate_points(std::string_view old_and_new);

}  // namespace cuewright
