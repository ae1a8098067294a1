#include "commands/format.h"

#include "core/files/channels.h"
#include "core/files/file_names.h"
#include "core/subtitles/line_reader.h"

namespace cuewright {

namespace {

constexpr int kInput = 1;
constexpr int kTexts = 2;
constexpr int kTimes = 3;

// The subtitle being gathered: its time line, and whether a text line has
// come yet (its text gathers in Sub_Text).
struct OpenSubtitle {
    bool open = false;
    bool has_text = false;
    std::string time_line;
};

class Splitter {
public:
    Splitter(WorkState& state, Channels& channels) : state_(state), channels_(channels) {}

    // A time line after an index line starts subtitle number `ordinal`.
    void start(std::size_t ordinal) {
        finish();
        current_.open = true;
        current_.has_text = false;
        current_.time_line.assign(state_.Cur_Line);
        ordinal_ = ordinal;
        state_.Sub_Text.clear();
    }

    // A text line; before the first subtitle it belongs to none.
    void add_text(std::string_view line) {
        if (!current_.open) return;
        if (current_.has_text) state_.Sub_Text += ' ';
        state_.Sub_Text += line;
        current_.has_text = true;
    }

    bool right_after_time_line() const { return current_.open && !current_.has_text; }

    // Writes the subtitle being gathered, or counts it when it has no text:
    // an empty line in subtitle.txt would be skipped by Build and shift every
    // later text against its time.
    void finish() {
        if (!current_.open) return;
        current_.open = false;
        if (!current_.has_text) {
            if (result_.left_out++ == 0) result_.first_left_out = ordinal_;
            return;
        }
        channels_.write_line(kTimes, current_.time_line);
        channels_.write_line(kTexts, state_.Sub_Text);
        state_.Time_Table.add(current_.time_line);
        state_.Text_Table.add(state_.Sub_Text);
        ++result_.subtitles;
    }

    FormatResult& result() { return result_; }

private:
    WorkState& state_;
    Channels& channels_;
    OpenSubtitle current_;
    std::size_t ordinal_ = 0;
    FormatResult result_;
};

constexpr const char* kWhatASubtitleIs =
    "A subtitle is a number on a line of its own, then a time line such as "
    "\"00:00:01,000 --> 00:00:04,000\", then one or more lines of text.";

// What the user must know about a run that completed; empty when all is well.
Message notice(const FormatResult& result, const std::filesystem::path& folder, bool saw_nul) {
    const std::string left_out =
        count_of(result.left_out, "subtitle without text was", "subtitles without text were") +
        " left out, the first being subtitle " + std::to_string(result.first_left_out) + " of " +
        kSubtitleSrt;
    if (result.subtitles > 0) {
        if (result.left_out == 0) return {};
        return {left_out + " in ", path_part(folder),
                std::string(". Give each of them a line of text in ") + kSubtitleSrt +
                    " and run Format again to keep them."};
    }
    Message message{std::string(result.left_out == 0 ? "No subtitle was found in "
                                                     : "No subtitle with text was found in ") +
                        kSubtitleSrt + " in ",
                    path_part(folder), result.left_out == 0 ? std::string(".") : ": " + left_out + "."};
    message += std::string(" ") + kWhatASubtitleIs;
    if (saw_nul)
        message += " The file holds NUL bytes: it looks like UTF-16 or UTF-32 text without a byte order "
                   "mark. Save it as UTF-8 and run Format again.";
    return message;
}

}  // namespace

FormatResult format_command(WorkState& kept, const std::filesystem::path& folder) {
    // The run works on a state of its own that replaces the work state only
    // when the command completes: a failed run leaves the tables matching the
    // files. It starts clean, with no pending text and no tables; only the
    // re-timing map is kept.
    WorkState state;
    state.Scale_Text = kept.Scale_Text;
    state.Offset_Text = kept.Offset_Text;

    Channels channels(folder);
    channels.open_read(kInput, kSubtitleSrt);
    channels.open_write(kTexts, kSubtitleTxt);
    channels.open_write(kTimes, kSubtitleDat);

    // A subtitle starts at each index line whose next significant line is a
    // time line; every other significant line is text of the subtitle before
    // it, so a number among the text ("2012") stays text.
    Splitter splitter(state, channels);
    std::size_t ordinal = 0;
    bool have_line = Next_Line(state, channels);
    while (have_line) {
        if (!is_index_line(state.Cur_Line)) {
            splitter.add_text(state.Cur_Line);
            have_line = Next_Line(state, channels);
            continue;
        }
        // From here on the index line is in Aux_Line, where Next_Line leaves
        // the line before.
        if (!Next_Line(state, channels)) {
            // The input ends on an index line: the text of a subtitle that has
            // none yet ("1984"), or the number of an entry cut off.
            if (splitter.right_after_time_line()) splitter.add_text(state.Aux_Line);
            break;
        }
        Test_Time_Line(state);
        if (state.Is_Time) {
            splitter.start(++ordinal);
            have_line = Next_Line(state, channels);
        } else {
            splitter.add_text(state.Aux_Line);  // the line after it is looked at in turn
        }
    }
    splitter.finish();

    FormatResult result = splitter.result();
    result.warning = notice(result, folder, channels.saw_nul(kInput));
    channels.close_together(kTimes, kTexts);
    channels.close(kInput);
    kept = std::move(state);
    return result;
}

}  // namespace cuewright
