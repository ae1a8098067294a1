#include "core/subtitles/work_state.h"

#include <algorithm>
#include <cassert>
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
    return std::string_view(blocks_[index / kRecordsPerBlock])
        .substr(index % kRecordsPerBlock * kTimeLineWidth, kTimeLineWidth);
}

void TimeTable::add(std::string_view text) {
    if (count_ % kRecordsPerBlock == 0) blocks_.emplace_back().reserve(kRecordsPerBlock * kTimeLineWidth);
    std::string& block = blocks_.back();
    const std::string_view kept = text.substr(0, kTimeLineWidth);
    block.append(kept).append(kTimeLineWidth - kept.size(), ' ');
    ++count_;
}

std::string_view TextTable::entry(std::size_t i) const {
    assert(i >= 1 && i <= count());
    const std::size_t index = i - 1;
    // The last block whose first text is at or before this one.
    const auto block = std::prev(std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                                  [](std::size_t n, const Block& b) { return n < b.first; }));
    const bool last_in_block =
        index + 1 == count() || (std::next(block) != blocks_.end() && std::next(block)->first == index + 1);
    const std::size_t start = starts_[index];
    const std::size_t end = last_in_block ? block->bytes.size() : starts_[index + 1];
    return std::string_view(block->bytes).substr(start, end - start);
}

void TextTable::add(std::string_view text) {
    // A text that does not fit starts a block; so does every text after one
    // that ended beyond what an offset can hold.
    constexpr std::size_t kFurthestStart = UINT32_MAX;
    if (blocks_.empty() || blocks_.back().bytes.size() + text.size() > blocks_.back().bytes.capacity() ||
        blocks_.back().bytes.size() > kFurthestStart) {
        blocks_.push_back({{}, count()});
        blocks_.back().bytes.reserve(std::max(kBlockBytes, text.size()));
    }
    Block& block = blocks_.back();
    starts_.push_back(static_cast<std::uint32_t>(block.bytes.size()));
    block.bytes.append(text);
}

}  // namespace cuewright
