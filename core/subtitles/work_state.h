#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/subtitles/table_block.h"
#include "core/time/timecode.h"

namespace cuewright {

// Both tables can be emptied and filled again in the memory they hold
// (clear, the adds, then release_spare), so a new fill touches pages already
// there rather than new ones, and the old and the new contents are never
// held at once.

// Time_Table: 1-based, fixed 29-byte records laid end to end in blocks that
// never move, so a million subtitles cost 29 MB and no allocation each.
class TimeTable {
public:
    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Element i, 1 <= i <= count(): all 29 bytes, trailing spaces included.
    std::string_view entry(std::size_t i) const;
    // Stores a new last element: the first 29 bytes of `text`, padded with
    // spaces on the right. Inline, as Format adds every subtitle.
    void add(std::string_view text) {
        if (count_ % kRecordsPerBlock == 0) start_block();
        char* record = blocks_[count_ / kRecordsPerBlock].extend(kTimeLineWidth);
        if (text.size() >= kTimeLineWidth) {
            std::memcpy(record, text.data(), kTimeLineWidth);  // the usual line, in one go
        } else {
            if (!text.empty()) std::memcpy(record, text.data(), text.size());
            std::memset(record + text.size(), ' ', kTimeLineWidth - text.size());
        }
        ++count_;
    }
    // No element; the blocks are kept for the adds that follow.
    void clear();
    // Frees the blocks kept that the adds since clear() did not reach.
    void release_spare();
    // The same elements.
    friend bool operator==(const TimeTable& a, const TimeTable& b);

private:
    static constexpr std::size_t kRecordsPerBlock = 32768;
    static constexpr std::size_t kBlockBytes = kRecordsPerBlock * kTimeLineWidth;
    // The block of the next record ready: a kept one or a new one.
    void start_block();
    // The first blocks hold the records, kRecordsPerBlock each but the last;
    // any after them are empty, kept for reuse.
    std::vector<TableBlock> blocks_;
    std::size_t count_ = 0;
};

// Text_Table: 1-based texts of any length, their bytes laid end to end in
// blocks of a mebibyte that never move (a longer text gets a block of its
// own), found by a 4-byte offset each, so a text costs its bytes and 4 more.
class TextTable {
public:
    std::size_t count() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    // Element i, 1 <= i <= count().
    std::string_view entry(std::size_t i) const;
    void add(std::string_view text) {
        // A text that does not fit starts a block; so does every text after
        // one that ended beyond what an offset can hold.
        constexpr std::size_t kFurthestStart = UINT32_MAX;
        if (used_ == 0 || blocks_[used_ - 1].bytes.room() < text.size() ||
            blocks_[used_ - 1].bytes.size() > kFurthestStart)
            start_block(text.size());
        TableBlock& block = blocks_[used_ - 1].bytes;
        starts_.push_back(static_cast<std::uint32_t>(block.size()));
        block.append(text);
    }
    // No element; the blocks are kept for the adds that follow.
    void clear();
    // Frees the blocks kept that the adds since clear() did not reach.
    void release_spare();
    // The same elements, however they lie in the blocks.
    friend bool operator==(const TextTable& a, const TextTable& b);

private:
    static constexpr std::size_t kBlockBytes = std::size_t{1024} * 1024;
    struct Block {
        TableBlock bytes;
        std::size_t first = 0;  // 0-based index of its first text
    };
    // The next block in use, with room for at least `size` bytes.
    void start_block(std::size_t size);
    std::vector<Block> blocks_;  // the first used_ hold the texts, the rest are kept for reuse
    std::size_t used_ = 0;
    std::vector<std::uint32_t> starts_;  // where each text starts in its block
};

// What outlives a command: the re-timing map's texts, which the last Synchro
// run wrote, and the tables of the subtitles the last Format run stored,
// which the browser shows. Both tables are empty until a Format run meets its
// first subtitle; then their common count is its number of subtitles.
struct WorkState {
    std::string Scale_Text;
    std::string Offset_Text;
    TimeTable Time_Table;
    TextTable Text_Table;
};

// The work-state half of "Reinit.": the identity map in Scale_Text and
// Offset_Text. The tables stay, so the browser keeps showing the last file.
void reset_work_state(WorkState& state);

}  // namespace cuewright
