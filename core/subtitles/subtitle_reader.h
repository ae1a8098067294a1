#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/line_input.h"
#include "core/subtitles/usual_entry.h"

namespace cuewright {

// One subtitle as Format reads it: its time line as written, and its text
// lines joined by single spaces.
struct Subtitle {
    std::string_view time_line;
    std::string_view text;
};

// Reads the subtitles of a SubRip file, line by line through Next_Line. A
// subtitle starts at a full time line (is_full_time_line), with or without an
// index line (a number alone) before it, and at each index line whose next
// significant line is a time line (is_time_line); every other significant
// line is text of the subtitle before it, so a number among the text
// ("2012") stays text, and lines before the first subtitle belong to none.
// An index line at the input's start or after a blank line whose next
// significant line is no time line begins a broken entry, and so does one
// cut off at the end after text: it and the lines after it, up to the next
// blank line or the next subtitle, belong to no subtitle; text after that
// blank line is text of the subtitle before. Subtitles without text and broken
// entries are left out and counted. Usual entries (usual_entry.h) are taken
// whole where the entry after them starts as usually too, which shows that
// their text has ended.
class SubtitleReader {
public:
    explicit SubtitleReader(LineInput& input, EntryReading reading = EntryReading::Whole)
        : input_(input), reading_(reading) {}

    // The next subtitle that has text; its views stay valid until the next
    // call. No value once the input runs out.
    std::optional<Subtitle> next();

    // The usual entries that come next, taken whole in a row, as next()
    // would hand them out one by one; empty where next() must read on. Their
    // views stay valid until the next call of either. Each time line is
    // followed by its CR LF where it lies.
    std::span<const Subtitle> usual_run();

    // Subtitles without text met so far, and the first of them, counted
    // among all subtitles in the input's order (0 when none).
    std::size_t left_out() const { return left_out_; }
    std::size_t first_left_out() const { return first_left_out_; }

    // Broken entries met so far, and the input's line where the first begins
    // (0 when none).
    std::size_t broken() const { return broken_; }
    std::size_t first_broken_line() const { return first_broken_line_; }

private:
    std::optional<Subtitle> take_usual();
    void read();
    // Starts a subtitle at `time_line` and reads on; true when the one it
    // ends is handed out.
    bool start(std::string_view time_line);
    void add_text(std::string_view line);
    bool finish();

    LineInput& input_;
    EntryReading reading_;
    std::optional<std::string_view> line_;  // read, not yet looked at, while `pending_`
    bool pending_ = false;
    bool after_blank_ = false;     // a blank line came before it
    std::size_t line_number_ = 0;  // its line in the input
    bool started_ = false;
    // The head of the usual entry that starts where the last one taken
    // whole ended, and where it lies in the block.
    UsualEntry next_head_;
    const char* next_head_at_ = nullptr;
    // Where the last run stopped at an entry that is not taken whole: the
    // next look there is spared.
    const char* run_stopped_at_ = nullptr;
    std::unique_ptr<UsualPlace[]> places_;
    std::unique_ptr<Subtitle[]> run_;
    std::unique_ptr<char[]> joined_;  // the run's texts of more than one line, joined
    std::string index_line_;          // kept while the line after it is read
    // The subtitle being gathered, and the one last handed out.
    bool open_ = false;
    bool has_text_ = false;
    std::string time_line_;
    std::string text_;
    std::string done_time_line_;
    std::string done_text_;
    bool in_broken_ = false;  // the lines read belong to a broken entry
    std::size_t ordinal_ = 0;
    std::size_t left_out_ = 0;
    std::size_t first_left_out_ = 0;
    std::size_t broken_ = 0;
    std::size_t first_broken_line_ = 0;
};

}  // namespace cuewright
