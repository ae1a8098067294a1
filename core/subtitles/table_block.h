#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "core/text/short_copy.h"

namespace cuewright {

// Room for a number of bytes, taken once and never moved, filled from its
// start: a block of the subtitle tables. Its bytes are not set beforehand, so
// only the pages written are ever touched. A copy has room of the same size.
class TableBlock {
public:
    TableBlock() = default;
    explicit TableBlock(std::size_t capacity);
    TableBlock(const TableBlock& other);
    TableBlock& operator=(const TableBlock& other);
    TableBlock(TableBlock&& other) noexcept;
    TableBlock& operator=(TableBlock&& other) noexcept;
    ~TableBlock() = default;

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::size_t room() const { return capacity_ - size_; }
    std::string_view bytes() const { return {bytes_.get(), size_}; }

    // The next `n` bytes, n <= room(), for the caller to write; they count
    // as written.
    char* extend(std::size_t n) {
        char* next = bytes_.get() + size_;
        size_ += n;
        return next;
    }
    // `bytes.size()` <= room().
    void append(std::string_view bytes) {
        if (!bytes.empty()) copy_short(extend(bytes.size()), bytes.data(), bytes.size());
    }
    // No byte written; the room stays.
    void clear() { size_ = 0; }

private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace cuewright
