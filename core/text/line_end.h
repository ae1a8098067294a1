#pragma once

#include <string_view>

namespace cuewright {

// What ends every line the program writes, and every line of the usual
// entries it takes whole.
inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace cuewright
