#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cuewright {

// `bytes` in `encoding` (an iconv name) as UTF-8; nothing when the encoding
// is unknown or the bytes are not valid in it.
std::optional<std::string> decode_to_utf8(std::string_view bytes, const std::string& encoding);

}  // namespace cuewright
