/*
 * Picks the significant lines out of a LineInput and tells time lines from others; the readers
 * skip lines until one qualifies or the input ends.
 */
#include "core/subtitles/line_reader.h"

#include "core/text/characters.h"
#include "core/time/timecode.h"

namespace cuewright {

std::optional<std::string_view> Next_Line(LineInput& input) {
    bool after_blank = false;
    return next_line_after_blank(input, after_blank);
}

std::optional<std::string_view> next_line_after_blank(LineInput& input, bool& after_blank) {
    after_blank = false;
    while (const auto line = input.next()) {
        const std::string_view kept = trim_blanks(*line);
        if (kept.empty()) {
            // Comments do not clear this: a blank line, a comment and then text still counts as
            // after a blank.
            after_blank = true;
        } else if (kept.front() != ';') {
            return kept;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> Next_Time(LineInput& input) {
    // Tests the untrimmed line, so one of spaces alone or with an indented semicolon is returned,
    // unlike in Next_Line.
    while (const auto line = input.next())
        if (!line->empty() && line->front() != ';') return line;
    return std::nullopt;
}

bool Test_Time_Line(std::string_view line) {
    return line.find(':') != std::string_view::npos && line.find(" --> ") != std::string_view::npos;
}

bool is_time_line(std::string_view line) {
    return Test_Time_Line(line) || is_full_time_line(line);
}

bool is_arrow_time_line(std::string_view line) {
    return line.find(':') != std::string_view::npos && find_arrow(line).has_value();
}

}  // namespace cuewright
