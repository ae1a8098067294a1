#pragma once

#include <cstddef>
#include <cstring>

namespace cuewright {

// Copies `size` bytes as std::memcpy does, without a call for the sizes of
// a subtitle's lines (16 to 64 bytes): a few overlapping 16-byte moves, the
// same whatever the size, where a call would cost more than the copy.
// `to` and `from` do not overlap.
inline void copy_short(char* to, const char* from, std::size_t size) {
    constexpr std::size_t kMove = 16;
    if (size < kMove || size > 4 * kMove) {
        std::memcpy(to, from, size);
        return;
    }
    std::memcpy(to, from, kMove);
    std::memcpy(to + size - kMove, from + size - kMove, kMove);
    if (size > 2 * kMove) {
        std::memcpy(to + kMove, from + kMove, kMove);
        std::memcpy(to + size - 2 * kMove, from + size - 2 * kMove, kMove);
    }
}

}  // namespace cuewright
