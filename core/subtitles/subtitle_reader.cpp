#include "core/subtitles/subtitle_reader.h"

#include <utility>

#include "core/subtitles/line_reader.h"
#include "core/text/numbers.h"

namespace cuewright {

std::optional<Subtitle> SubtitleReader::next() {
    if (!started_) {
        started_ = true;
        line_ = Next_Line(input_);
    }
    while (line_) {
        if (!is_number_text(*line_)) {
            add_text(*line_);
            line_ = Next_Line(input_);
            continue;
        }
        index_line_.assign(*line_);
        line_ = Next_Line(input_);
        if (!line_) {
            // The input ends on an index line: the text of a subtitle that has
            // none yet ("1984"), or the number of an entry cut off.
            if (open_ && !has_text_) add_text(index_line_);
            break;
        }
        if (!Test_Time_Line(*line_)) {
            add_text(index_line_);  // the line after it is looked at in turn
            continue;
        }
        const bool done = finish();
        open_ = true;
        has_text_ = false;
        time_line_.assign(*line_);
        text_.clear();
        ++ordinal_;
        line_ = Next_Line(input_);
        if (done) return Subtitle{done_time_line_, done_text_};
    }
    if (finish()) return Subtitle{done_time_line_, done_text_};
    return std::nullopt;
}

void SubtitleReader::add_text(std::string_view line) {
    if (!open_) return;
    if (has_text_) text_ += ' ';
    text_ += line;
    has_text_ = true;
}

// Ends the subtitle being gathered; true when it has text and is handed out.
// One without text is only counted: an empty line in subtitle.txt would be
// skipped by Build and shift every later text against its time.
bool SubtitleReader::finish() {
    if (!open_) return false;
    open_ = false;
    if (!has_text_) {
        if (left_out_++ == 0) first_left_out_ = ordinal_;
        return false;
    }
    std::swap(done_time_line_, time_line_);
    std::swap(done_text_, text_);
    return true;
}

}  // namespace cuewright
