/*
 * Steps through the text and time channels, passing over empty lines and those starting with ';',
 * and classifies the lines found. Next_Line and Next_Time leave their result in the shared
 * WorkState, and both write Aux_Line, so a value needed from it has to be used before the next
 * call of either.
 */
#include "core/line_reader.h"

namespace cuewright {

namespace {

constexpr int kTextChannel = 1;
constexpr int kTimeChannel = 2;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view Trim_Spaces(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool Next_Line(WorkState& state, Channels& channels) {
    // Keeps the line before this one; the loop below overwrites Cur_Line even with lines it skips.
    state.Aux_Line = state.Cur_Line;
    while (!channels.at_end(kTextChannel)) {
        const std::string line = channels.read_line(kTextChannel);
        state.Cur_Line = Trim_Spaces(line);
        if (!state.Cur_Line.empty() && state.Cur_Line.front() != ';') return true;
    }
    state.At_End = true;
    return false;
}

bool Next_Time(WorkState& state, Channels& channels) {
    while (!channels.at_end(kTimeChannel)) {
        // Unlike Next_Line this does not trim, so a line of blanks alone, or one with a space
        // before its ';', is returned. Reaching the end leaves At_End unchanged.
        state.Aux_Line = channels.read_line(kTimeChannel);
        if (!state.Aux_Line.empty() && state.Aux_Line.front() != ';') return true;
    }
    return false;
}

void Test_Time_Line(WorkState& state) {
    const std::string_view line = state.Cur_Line;
    state.Is_Time = line.find(':') != std::string_view::npos &&
                    line.find(" --> ") != std::string_view::npos;
}

// Accepts a whole line that reads as a decimal number, with optional sign, fraction and exponent:
// "12", "-.5", "5." and "+1.5E3" pass, while ".", "1E" and "12 a" do not. No value is computed, so
// a long run of digits cannot overflow.
bool Is_Index_Line(std::string_view line) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < line.size() && is_digit(line[i])) ++i;
        return i - start;
    };
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    std::size_t mantissa_digits = digits();
    if (i < line.size() && line[i] == '.') {
        ++i;
        mantissa_digits += digits();
    }
    // Digits on either side of the point count together, so one side may be empty but not both.
    if (mantissa_digits == 0) return false;
    if (i < line.size() && (line[i] == 'E' || line[i] == 'e')) {
        ++i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == line.size();
}

}  // namespace cuewright
