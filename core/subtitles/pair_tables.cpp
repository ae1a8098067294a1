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

}  // namespace

std::optional<PairTables> read_pair_tables(const std::filesystem::path& folder) {
    try {
        Channels channels(folder);
        channels.open_read(kTexts, kSubtitleTxt);
        channels.open_read(kTimes, kSubtitleDat);
        LineInput& texts = channels.input(kTexts);
        LineInput& times = channels.input(kTimes);
        PairTables tables;
        for (;;) {
            const auto text = Next_Line(texts);
            const auto time = Next_Time(times);
            if (!text || !time) {
                if (text || time || tables.Text_Table.empty()) return std::nullopt;
                return tables;
            }
            tables.Time_Table.add(trim_blanks(*time));
            tables.Text_Table.add(*text);
        }
    } catch (const Failure&) {
        return std::nullopt;  // nothing to open on: the window starts as it always did
    }
}

}  // namespace cuewright
