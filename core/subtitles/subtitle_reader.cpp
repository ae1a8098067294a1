#include "core/subtitles/subtitle_reader.h"

#include <utility>

#include "core/subtitles/line_reader.h"
#include "core/text/numbers.h"
#include "core/time/timecode.h"

namespace cuewright {

std::optional<Subtitle> SubtitleReader::next() {
    if (!started_) {
        started_ = true;
        read();
        after_blank_ = true;  // the input's start opens an entry as a blank line does
    }
    while (line_) {
        if (is_full_time_line(*line_)) {
            if (start(*line_)) return Subtitle{done_time_line_, done_text_};
            continue;
        }
        if (!is_number_text(*line_)) {
            add_text(*line_);
            read();
            continue;
        }
        // An index line: the line after it tells what it is.
        index_line_.assign(*line_);
        const bool opens_entry = after_blank_;
        const std::size_t index_line_number = line_number_;
        read();
        if (line_ && is_time_line(*line_)) {
            if (start(*line_)) return Subtitle{done_time_line_, done_text_};
            continue;
        }
        // A number on the last line is the first text of a subtitle that has
        // none yet ("1984"), or, after text, the number of an entry cut off.
        const bool is_text = !opens_entry && (line_ || (open_ && !has_text_));
        if (is_text) {
            add_text(index_line_);  // "2012"; the line after it is looked at in turn
            continue;
        }
        // A broken entry: it and what follows it belong to no subtitle until
        // the next one starts, so nothing of it is glued onto the one before.
        if (broken_++ == 0) first_broken_line_ = index_line_number;
        if (finish()) return Subtitle{done_time_line_, done_text_};
    }
    if (finish()) return Subtitle{done_time_line_, done_text_};
    return std::nullopt;
}

void SubtitleReader::read() {
    line_ = next_line_after_blank(input_, after_blank_);
    line_number_ = input_.lines_read();
}

bool SubtitleReader::start(std::string_view time_line) {
    const bool done = finish();
    open_ = true;
    has_text_ = false;
    time_line_.assign(time_line);
    text_.clear();
    ++ordinal_;
    read();
    return done;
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
