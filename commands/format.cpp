#include "commands/format.h"

#include "core/channels.h"
#include "core/file_names.h"
#include "core/fixed_width.h"
#include "core/line_reader.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;
constexpr int kTexts = 2;
constexpr int kTimes = 3;

// The gathered text of the current subtitle is complete: write it and keep it
// in the last table element, which belongs to that subtitle.
void finish_subtitle(WorkState& state, Channels& channels) {
    channels.write_line(kTexts, state.Sub_Text);
    state.Text_Table.back() = state.Sub_Text;
}

}  // namespace

FormatResult format_command(WorkState& kept, const std::filesystem::path& folder) {
    // The run works on a copy that replaces the work state only when the
    // command completes: a failed run leaves the tables matching the files.
    WorkState state = kept;
    state.At_End = false;
    Channels channels(folder);
    channels.open_read(kInput, kSubtitleSrt);
    channels.open_write(kTexts, kSubtitleTxt);
    channels.open_write(kTimes, kSubtitleDat);

    // A run that starts with a text left by the previous run carries on from
    // it: that text is the pending subtitle and the tables grow. A run that
    // starts clean has no subtitle until it meets one, and lines before that
    // belong to nothing.
    bool pending = !state.Sub_Text.empty() && !state.Text_Table.empty();
    FormatResult result;

    while (!channels.at_end(kInput)) {
        if (!Next_Line(state, channels)) break;  // only blank or comment lines were left
        if (!Is_Index_Line(state.Cur_Line)) {
            if (pending) {
                state.Sub_Text += ' ';
                state.Sub_Text += state.Cur_Line;
            }
            continue;
        }
        if (!Next_Line(state, channels)) break;  // the input ended on an index line
        Test_Time_Line(state);
        if (!state.Is_Time) continue;  // index line and the line after it are dropped

        if (pending) {
            finish_subtitle(state, channels);
            state.Time_Table.emplace_back();
            state.Text_Table.emplace_back();
        } else {
            state.Time_Table.assign(1, std::string());
            state.Text_Table.assign(1, std::string());
            pending = true;
        }
        ++result.subtitles;
        channels.write_line(kTimes, state.Cur_Line);
        state.Time_Table.back() = Fixed_Width(state.Cur_Line, kTimeLineWidth);

        // The first line after a time line is text, whatever it holds; when
        // the input ends there, the subtitle's text is empty.
        state.Sub_Text = Next_Line(state, channels) ? state.Cur_Line : std::string();
    }

    if (pending) {
        finish_subtitle(state, channels);
    } else {
        state.Time_Table.clear();
        state.Text_Table.clear();
    }

    channels.close_together(kTimes, kTexts);
    channels.close(kInput);
    kept = std::move(state);
    return result;
}

}  // namespace cuewright
