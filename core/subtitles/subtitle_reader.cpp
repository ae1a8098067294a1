#include "core/subtitles/subtitle_reader.h"

#include <cstring>
#include <utility>

#include "core/subtitles/line_reader.h"
#include "core/text/line_end.h"
#include "core/text/numbers.h"
#include "core/text/short_copy.h"
#include "core/time/timecode.h"

namespace cuewright {

namespace {

// Entries in a run, and the bytes of its joined texts: enough for the calls
// to cost little against the entries.
constexpr std::size_t kRunEntries = 512;
constexpr std::size_t kJoinedBytes = std::size_t{64} * 1024;

}  // namespace

std::optional<Subtitle> SubtitleReader::next() {
    if (!started_) {
        started_ = true;
        read();
        after_blank_ = true;  // the input's start opens an entry as a blank line does
    }
    for (;;) {
        // The line after a time line, or after an entry taken whole, is read
        // only once the usual shape is ruled out.
        if (!pending_) {
            if (const auto usual = take_usual()) return usual;
            read();
        }
        if (!line_) break;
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
        // A broken entry: it and its lines up to the next blank line or the
        // next subtitle belong to no subtitle, so nothing of it is glued onto
        // the one before; what comes after a blank line is text as anywhere.
        if (broken_++ == 0) first_broken_line_ = index_line_number;
        in_broken_ = line_ && !after_blank_;
    }
    if (finish()) return Subtitle{done_time_line_, done_text_};
    return std::nullopt;
}

// Takes a usual entry whole, or the usual body of the subtitle whose time
// line was just read, where the next entry starts as usually: its index line
// and time line start a subtitle whatever came before them. Not tried in
// the middle of a subtitle's text, so that a file of another kind costs at
// most one look at each entry.
std::optional<Subtitle> SubtitleReader::take_usual() {
    // The head found last time is good only for the very next look.
    const char* const known_head_at = std::exchange(next_head_at_, nullptr);
    const char* const run_stopped_at = std::exchange(run_stopped_at_, nullptr);
    if (reading_ != EntryReading::Whole || (open_ && has_text_)) return std::nullopt;
    const std::string_view bytes = input_.unread();
    if (!open_ && run_stopped_at == bytes.data()) return std::nullopt;
    std::string_view time_line;
    UsualBody body;
    std::size_t size = 0;
    std::size_t lines = 0;
    if (open_) {
        const auto found = usual_body(bytes, true);
        if (!found) return std::nullopt;
        body = *found;
        size = body.size;
        lines = body.lines;
        time_line = time_line_;
    } else {
        UsualEntry entry;
        if (known_head_at != nullptr && known_head_at == bytes.data()) {
            entry = next_head_;
        } else if (const auto head = usual_head(bytes)) {
            entry = *head;
        } else {
            return std::nullopt;
        }
        if (!add_usual_body(bytes, entry)) return std::nullopt;
        body = entry.body;
        size = entry.size;
        lines = entry.lines;
        time_line = entry.time_line;
    }
    const auto next_head = usual_head(bytes.substr(size));
    if (!next_head) return std::nullopt;
    next_head_ = *next_head;
    next_head_at_ = bytes.data() + size;
    input_.take(size, lines);
    if (!open_) ++ordinal_;
    open_ = false;
    // One text line is handed out where it lies; more are joined.
    std::string_view text = body.texts.substr(0, body.texts.size() - kLineEnd.size());
    if (text.find('\r') != std::string_view::npos) {
        done_text_.clear();
        for_each_text_line(body.texts, [&](std::string_view line) {
            if (!done_text_.empty()) done_text_ += ' ';
            done_text_ += line;
        });
        text = done_text_;
    }
    if (time_line.data() == time_line_.data()) {
        std::swap(done_time_line_, time_line_);
        time_line = done_time_line_;
    }
    return Subtitle{time_line, text};
}

// The same conditions as take_usual's, entry after entry: each is usual, and
// so is the head of the one after it.
std::span<const Subtitle> SubtitleReader::usual_run() {
    next_head_at_ = nullptr;
    if (reading_ != EntryReading::Whole || !started_ || pending_ || open_) return {};
    const std::string_view bytes = input_.unread();
    if (bytes.empty() || run_stopped_at_ == bytes.data()) return {};
    if (!run_) {
        places_ = std::make_unique<UsualPlace[]>(kRunEntries);
        run_ = std::make_unique<Subtitle[]>(kRunEntries);
        joined_ = std::make_unique<char[]>(kJoinedBytes);
    }
    const UsualRow row = usual_row(bytes.data(), bytes.data() + bytes.size(), {places_.get(), kRunEntries});
    if (row.stopped) run_stopped_at_ = row.count == 0 ? bytes.data() : places_[row.count - 1].end;
    std::size_t count = 0;
    std::size_t lines = 0;
    std::size_t joined = 0;
    for (; count < row.count; ++count) {
        const UsualPlace& place = places_[count];
        std::string_view text(place.texts, static_cast<std::size_t>(place.first_end - place.texts));
        if (place.first_end + kLineEnd.size() != place.texts_end) {
            // More than one line: the lines hold no CR, so each one ends theirs.
            const auto most = static_cast<std::size_t>(place.texts_end - place.texts);
            if (joined + most > kJoinedBytes) {
                run_stopped_at_ = nullptr;  // the entries left are taken next time
                break;
            }
            char* const out = joined_.get() + joined;
            copy_short(out, text.data(), text.size());
            std::size_t size = text.size();
            for (const char* line = place.first_end + kLineEnd.size();;) {
                const char* const line_end =
                    line == place.last
                        ? place.texts_end - kLineEnd.size()
                        : static_cast<const char*>(
                              std::memchr(line, '\r', static_cast<std::size_t>(place.texts_end - line)));
                out[size++] = ' ';
                copy_short(out + size, line, static_cast<std::size_t>(line_end - line));
                size += static_cast<std::size_t>(line_end - line);
                if (line == place.last) break;
                line = line_end + kLineEnd.size();
            }
            text = {out, size};
            joined += size;
        }
        run_[count] = Subtitle{{place.time_line, kTimeLineWidth}, text};
        lines += place.lines;
    }
    if (count == 0) return {};
    input_.take(static_cast<std::size_t>(places_[count - 1].end - bytes.data()), lines);
    ordinal_ += count;
    return {run_.get(), count};
}

void SubtitleReader::read() {
    line_ = next_line_after_blank(input_, after_blank_);
    line_number_ = input_.lines_read();
    pending_ = true;
    if (after_blank_) in_broken_ = false;
}

bool SubtitleReader::start(std::string_view time_line) {
    const bool done = finish();
    in_broken_ = false;
    open_ = true;
    has_text_ = false;
    time_line_.assign(time_line);
    text_.clear();
    ++ordinal_;
    pending_ = false;
    return done;
}

void SubtitleReader::add_text(std::string_view line) {
    if (!open_ || in_broken_) return;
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
