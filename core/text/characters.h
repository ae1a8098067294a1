#pragma once

#include <cstddef>
#include <string_view>

namespace cuewright {

// The character tests every layer shares, on bytes: none looks at the
// process locale.

// A space or a tab.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// An ASCII digit.
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Removes leading and trailing spaces and tabs; tabs inside stay. Character
// tests rather than searches of the set, which cost a call per character.
constexpr std::string_view trim_blanks(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && is_blank(text[first])) ++first;
    if (first == text.size()) return {};
    std::size_t end = text.size();
    while (is_blank(text[end - 1])) --end;
    return text.substr(first, end - first);
}

}  // namespace cuewright
