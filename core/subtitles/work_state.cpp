#include "core/subtitles/work_state.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace cuewright {

using namespace std::string_literals;

void reset_work_state(WorkState& state) {
    // The offset is set before the scale, as a reset always did. Assigned as
    // strings: g++ 12 wrongly warns of an overlap when assigning the literals
    // (GCC bug 105329).
    state.Offset_Text = "0"s;
    state.Scale_Text = "1"s;
}

std::string_view TimeTable::entry(std::size_t i) const {
    assert(i >= 1 && i <= count_);
    const std::size_t index = i - 1;
    return blocks_[index / kRecordsPerBlock].bytes().substr(index % kRecordsPerBlock * kTimeLineWidth,
                                                            kTimeLineWidth);
}

void TimeTable::start_block() {
    if (count_ / kRecordsPerBlock == blocks_.size()) blocks_.emplace_back(kBlockBytes);
}

void TimeTable::clear() {
    for (TableBlock& block : blocks_) block.clear();
    count_ = 0;
}

void TimeTable::release_spare() {
    blocks_.resize((count_ + kRecordsPerBlock - 1) / kRecordsPerBlock);
}

bool operator==(const TimeTable& a, const TimeTable& b) {
    // Records lie the same way in any table of the same count.
    if (a.count_ != b.count_) return false;
    const std::size_t used = (a.count_ + TimeTable::kRecordsPerBlock - 1) / TimeTable::kRecordsPerBlock;
    for (std::size_t i = 0; i < used; ++i)
        if (a.blocks_[i].bytes() != b.blocks_[i].bytes()) return false;
    return true;
}

std::string_view TextTable::entry(std::size_t i) const {
    assert(i >= 1 && i <= count());
    const std::size_t index = i - 1;
    const auto used_end = blocks_.begin() + static_cast<std::ptrdiff_t>(used_);
    // The last block whose first text is at or before this one.
    const auto block = std::prev(std::upper_bound(blocks_.begin(), used_end, index,
                                                  [](std::size_t n, const Block& b) { return n < b.first; }));
    const bool last_in_block =
        index + 1 == count() || (std::next(block) != used_end && std::next(block)->first == index + 1);
    const std::size_t start = starts_[index];
    const std::size_t end = last_in_block ? block->bytes.size() : starts_[index + 1];
    return block->bytes.bytes().substr(start, end - start);
}

void TextTable::start_block(std::size_t size) {
    const std::size_t capacity = std::max(kBlockBytes, size);
    if (used_ == blocks_.size()) {
        blocks_.push_back({TableBlock(capacity), 0});
    } else if (blocks_[used_].bytes.capacity() < size) {
        blocks_[used_].bytes = TableBlock(capacity);
    }
    Block& block = blocks_[used_++];
    block.bytes.clear();
    block.first = count();
}

void TextTable::clear() {
    used_ = 0;
    starts_.clear();
}

void TextTable::release_spare() {
    blocks_.resize(used_);
    // Offsets left from a much longer fill.
    if (starts_.capacity() / 2 > starts_.size()) starts_.shrink_to_fit();
}

bool operator==(const TextTable& a, const TextTable& b) {
    if (a.count() != b.count()) return false;
    for (std::size_t i = 1; i <= a.count(); ++i)
        if (a.entry(i) != b.entry(i)) return false;
    return true;
}

}  // namespace cuewright
