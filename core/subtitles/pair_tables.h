#pragma once

#include <filesystem>
#include <optional>

#include "core/subtitles/work_state.h"

namespace cuewright {

// The two tables as a Format of subtitle.srt would have left them, read
// back from the pair it wrote.
struct PairTables {
    TimeTable Time_Table;
    TextTable Text_Table;
};

// Reads subtitle.txt and subtitle.dat of `folder` into tables, subtitle i
// being line i of each, the lines counted as Build counts them (the texts'
// lines that are neither blank nor comments, the times' that are neither
// empty nor comments); the time lines stored trimmed, as Format stores them.
// None when either file is missing or cannot be read, when both are empty,
// or when they hold different numbers of lines. Writes nothing.
std::optional<PairTables> read_pair_tables(const std::filesystem::path& folder);

// The tables of `state` filled anew, in the memory they hold, from the pair
// in `folder` as read_pair_tables reads it; left empty when there is no
// such pair or no room to hold it. For a Format that failed: the tables then
// show what the files hold.
void reread_pair_tables(const std::filesystem::path& folder, WorkState& state) noexcept;

}  // namespace cuewright
