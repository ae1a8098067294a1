#pragma once

#include <filesystem>

#include "core/subtitles/work_state.h"
#include "ui/browser.h"

namespace cuewright {

// At the window's start: when `folder` holds the pair of an earlier Format
// (subtitle.txt and subtitle.dat with as many lines each), its subtitles
// fill the tables of `state` and the browser is set up on them as after a
// Format, its encoding told from their texts. Writes nothing; without such
// a pair, or when it cannot be read, nothing changes and nothing is said.
void start_on_work(const std::filesystem::path& folder, WorkState& state, Browser& browser);

}  // namespace cuewright
