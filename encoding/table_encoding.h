#pragma once

#include <string>

#include "core/subtitles/work_state.h"

namespace cuewright {

// The encoding of the texts Format read, told once after each Format run
// from the texts themselves (their first megabyte), as iconv names it; empty
// when they tell nothing (plain ASCII).
std::string detect_text_encoding(const TextTable& texts);

}  // namespace cuewright
