#pragma once

#include <cstddef>
#include <optional>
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
// subtitle starts at each index line (a number alone) whose next
// significant line is a time line (Test_Time_Line); every other significant
// line is text of the subtitle before it, so a number among the text
// ("2012") stays text, and lines before the first subtitle belong to none.
// A subtitle without text is left out and counted. Usual entries
// (usual_entry.h) are taken whole where the entry after them starts as
// usually too, which shows that their text has ended.
class SubtitleReader {
public:
    explicit SubtitleReader(LineInput& input, EntryReading reading = EntryReading::Whole)
        : input_(input), reading_(reading) {}

    // The next subtitle that has text; its views stay valid until the next
    // call. No value once the input runs out.
    std::optional<Subtitle> next();

    // Subtitles without text met so far, and the first of them, counted
    // among all subtitles in the input's order (0 when none).
    std::size_t left_out() const { return left_out_; }
    std::size_t first_left_out() const { return first_left_out_; }

private:
    std::optional<Subtitle> take_usual();
    void add_text(std::string_view line);
    bool finish();

    LineInput& input_;
    EntryReading reading_;
    std::optional<std::string_view> line_;  // read, not yet looked at, while `pending_`
    bool pending_ = false;
    // The head of the usual entry that starts where the last one taken
    // whole ended, and where it lies in the block.
    UsualEntry next_head_;
    const char* next_head_at_ = nullptr;
    std::string index_line_;  // kept while the line after it is read
    // The subtitle being gathered, and the one last handed out.
    bool open_ = false;
    bool has_text_ = false;
    std::string time_line_;
    std::string text_;
    std::string done_time_line_;
    std::string done_text_;
    std::size_t ordinal_ = 0;
    std::size_t left_out_ = 0;
    std::size_t first_left_out_ = 0;
};

}  // namespace cuewright
