#include "ui/start_on_work.h"

#include <new>
#include <optional>
#include <utility>

#include "core/subtitles/pair_tables.h"
#include "encoding/table_encoding.h"

namespace cuewright {

void start_on_work(const std::filesystem::path& folder, WorkState& state, Browser& browser) {
    std::optional<PairTables> tables;
    try {
        tables = read_pair_tables(folder);
    } catch (const std::bad_alloc&) {
        return;  // a pair too large to hold: the window starts as it always did
    }
    if (!tables) return;
    state.Time_Table = std::move(tables->Time_Table);
    state.Text_Table = std::move(tables->Text_Table);
    browser.set_text_encoding(detect_text_encoding(state.Text_Table));
    browser.set_up_at_start();
}

}  // namespace cuewright
