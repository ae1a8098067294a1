/*
 * Allocates, copies and moves a block's storage, keeping its size and capacity in step with the
 * bytes it owns.
 */
#include "core/subtitles/table_block.h"

#include <utility>

namespace cuewright {

TableBlock::TableBlock(std::size_t capacity)
    : bytes_(std::make_unique_for_overwrite<char[]>(capacity)), capacity_(capacity) {}

TableBlock::TableBlock(const TableBlock& other) : TableBlock(other.capacity_) {
    append(other.bytes());
}

TableBlock& TableBlock::operator=(const TableBlock& other) {
    // The copy is built in full before the old bytes are released, so a failed allocation leaves
    // this block unchanged.
    if (this != &other) *this = TableBlock(other);
    return *this;
}

// Zeroing both counts leaves the source with room() 0, which matches its null pointer.
TableBlock::TableBlock(TableBlock&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TableBlock& TableBlock::operator=(TableBlock&& other) noexcept {
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

}  // namespace cuewright
