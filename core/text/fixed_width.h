#pragma once

#include <string>
#include <string_view>

namespace cuewright {

// A fixed-width field of n characters: a longer text keeps its first n
// characters, a shorter one is padded with spaces on the right.
inline std::string fixed_width(std::string_view text, std::size_t n) {
    std::string field(text.substr(0, n));
    field.resize(n, ' ');
    return field;
}

}  // namespace cuewright
