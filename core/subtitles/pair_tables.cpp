#include "core/subtitles/pair_tables.h"

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/messages/failure.h"
#include "core/subtitles/line_reader.h"
#include "core/text/characters.h"

namespace cuewright {

namespace {

constexpr int kTexts = 1;
constexpr int kTimes = 2;

void clear_tables(TimeTable& times, TextTable& texts) {
    times.clear();
    texts.clear();
}

// Fills the two empty tables from the pair; false, leaving them empty but for
// what they hold in memory, when there is none to open on.
bool fill_pair_tables(const std::filesystem::path& folder, TimeTable& time_table, TextTable& text_table) {
    try {
        Channels channels(folder);
        channels.open_read(kTexts, kSubtitleTxt);
        channels.open_read(kTimes, kSubtitleDat);
        LineInput& texts = channels.input(kTexts);
        LineInput& times = channels.input(kTimes);
        for (;;) {
            const auto text = Next_Line(texts);
            const auto time = Next_Time(times);
            if (!text || !time) {
                if (!text && !time && !text_table.empty()) return true;
                clear_tables(time_table, text_table);
                return false;
            }
            time_table.add(trim_blanks(*time));
            text_table.add(*text);
        }
    } catch (const Failure&) {
        clear_tables(time_table, text_table);
        return false;  // nothing to open on
    }
}

}  // namespace

std::optional<PairTables> read_pair_tables(const std::filesystem::path& folder) {
    PairTables tables;
    if (!fill_pair_tables(folder, tables.Time_Table, tables.Text_Table)) return std::nullopt;
    return tables;
}

void reread_pair_tables(const std::filesystem::path& folder, WorkState& state) noexcept {
    clear_tables(state.Time_Table, state.Text_Table);
    try {
        fill_pair_tables(folder, state.Time_Table, state.Text_Table);
    } catch (...) {
        clear_tables(state.Time_Table, state.Text_Table);  // no room for them: no tables
    }
    state.Time_Table.release_spare();
    state.Text_Table.release_spare();
}

}  // namespace cuewright
