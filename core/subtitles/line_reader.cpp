#include "core/subtitles/line_reader.h"

#include <string>
#include <utility>

#include "core/text/characters.h"
#include "core/text/numbers.h"

namespace cuewright {

namespace {

constexpr int kTextChannel = 1;
constexpr int kTimeChannel = 2;

// Trims a line where it lies, keeping its storage.
void trim_in_place(std::string& line) {
    const std::string_view kept = trim_blanks(line);
    if (kept.size() == line.size()) return;
    const std::size_t first = kept.empty() ? 0 : static_cast<std::size_t>(kept.data() - line.data());
    line.erase(first + kept.size());
    line.erase(0, first);
}

}  // namespace

bool Next_Line(WorkState& state, Channels& channels) {
    // The two texts trade places, so each keeps its storage from line to
    // line and a huge line is held once.
    std::swap(state.Aux_Line, state.Cur_Line);
    bool read = false;
    while (!channels.at_end(kTextChannel)) {
        read = true;
        channels.read_line(kTextChannel, state.Cur_Line);
        trim_in_place(state.Cur_Line);
        if (!state.Cur_Line.empty() && state.Cur_Line.front() != ';') return true;
    }
    if (!read) state.Cur_Line = state.Aux_Line;
    state.At_End = true;
    return false;
}

bool Next_Time(WorkState& state, Channels& channels) {
    while (!channels.at_end(kTimeChannel)) {
        channels.read_line(kTimeChannel, state.Aux_Line);
        if (!state.Aux_Line.empty() && state.Aux_Line.front() != ';') return true;
    }
    return false;
}

bool is_time_line(std::string_view line) {
    return line.find(':') != std::string_view::npos && line.find(" --> ") != std::string_view::npos;
}

void Test_Time_Line(WorkState& state) {
    state.Is_Time = is_time_line(state.Cur_Line);
}

bool is_index_line(std::string_view line) {
    return is_number_text(line);
}

}  // namespace cuewright
